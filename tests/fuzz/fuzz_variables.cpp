// Fuzzes the variable expansion: the input is lines of "name=value" definitions, the last line the text
// to expand. Expansion and the settling of all values must stay within their size bounds whatever the
// values name; libFuzzer's time-out catches one that takes too long.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <algorithm>

#include "base/memory.h"
#include "host_ports.h"
#include "package/package_state.h"
#include "package/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramState();
  std::string input(reinterpret_cast<const char*>(data), size);
  for (char& c : input) {
    if (!c) c = ' ';
  }
  size_t start = 0;
  std::string text;
  for (size_t line_end; (line_end = input.find('\n', start)) != std::string::npos; start = line_end + 1) {
    std::string line = input.substr(start, line_end - start);
    size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0) {
      SetVariable(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
    }
  }
  text = input.substr(start);
  char* expanded = ExpandVariables(text.c_str());
  if (!expanded || strlen(expanded) > std::max<size_t>(text.size(), 1 << 20)) abort();
  FreeMemory(expanded);
  SettleVariables();
  for (int i = 0; i < g_package.variable_values.Count(); ++i) {
    const char* value = g_package.variable_values.Get(i);
    if (value && strlen(value) > 32767 + size) abort();
  }
  g_package.variable_names.Destroy();
  g_package.variable_values.Destroy();
  return 0;
}
