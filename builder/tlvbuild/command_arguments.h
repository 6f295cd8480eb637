// The command line as UTF-8 strings, whatever the platform hands over.
#pragma once

#include <string>
#include <vector>

namespace tlvbuild {

// Every argument after the program name, UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace tlvbuild
