// The one place where toml++ is compiled; everything else sees its headers
// only (TOML_HEADER_ONLY=0), which keeps builds fast.
#define TOML_IMPLEMENTATION
#include <toml++/toml.h>
