// tlvbuild: builds, inspects and extracts setup programs.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <new>

#include "command_arguments.h"
#include "commands.h"

namespace {

using namespace tlvbuild;

// The text printed by --version.
const char kVersion[] = "tlvbuild 0.1.0";

// Registers the build subcommand with its options bound to the fields of `build`. The subcommand
// is handed back through `command` so that Run can later ask whether it was the one parsed.
void AddBuildCommand(CLI::App& app, BuildCommand& build, CLI::App*& command) {
  command = app.add_subcommand("build", "Build a setup program from a project file");
  command->add_option("project", build.project, "The project file (TOML)")->required();
  command->add_option("-o,--output", build.output, "The setup program to write (default: [build] output, "
                                                   "else SHORTNAME-setup.exe beside the project)");
  command->add_option("--stub", build.stub, "Use this stub instead of the built-in one");
  command->add_option("--file-time", build.fileTime,
                      "Give every file this time (2024-01-01T00:00:00Z, or seconds since 1970) "
                      "instead of the times of the sources");
  command->add_option("-j,--jobs", build.jobs, "Threads that compress files (default: one per core)");
  command->add_flag("-q,--quiet", build.quiet, "Print nothing but problems");
  command->footer(ExitCodeHelp());
}

int Run(const std::vector<std::string>& arguments) {
  CLI::App app{"tlvbuild builds setup programs: a stub with an install package of files and settings."};
  app.name("tlvbuild");
  app.set_version_flag("--version", kVersion);
  // Exactly one subcommand is allowed per run; giving none or two is a parse error.
  app.require_subcommand(1);
  app.footer(ExitCodeHelp());

  BuildCommand build;
  CLI::App* buildCommand = nullptr;
  AddBuildCommand(app, build, buildCommand);

  // inspect and extract both bind their program argument to this one string. Only one subcommand
  // is parsed per run, so they never share it.
  std::string program;
  bool json = false;
  CLI::App* inspect = app.add_subcommand(
      "inspect", "Check a setup program's checksum and show its headers, settings and files");
  inspect->add_option("program", program, "The setup program")->required();
  inspect->add_flag("--json", json, "Write JSON instead of text");
  inspect->footer(ExitCodeHelp());

  std::string folder;
  CLI::App* extract = app.add_subcommand("extract", "Write the packaged files into a folder, one subfolder per destination");
  extract->add_option("program", program, "The setup program")->required();
  extract->add_option("folder", folder, "The folder to write into")->required();
  extract->footer(ExitCodeHelp());

  std::string language;
  CLI::App* texts = app.add_subcommand("texts", "Print the built-in texts of a language, to start a translation");
  texts->add_option("language", language, "A language code, e.g. en")->required();

  // CLI11's vector overload of parse expects the arguments in reverse order, last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    // app.exit prints the parse error, but the tool's own usage code is returned instead of
    // CLI11's.
    app.exit(error);
    return kExitUsage;
  }
  // Each branch is reached only after a successful parse; the final return is a fallback.
  if (buildCommand->parsed()) return RunBuild(build);
  if (inspect->parsed()) return RunInspect(program, json);
  if (extract->parsed()) return RunExtract(program, folder);
  if (texts->parsed()) return RunTexts(language);
  return kExitUsage;
}

}  // namespace

// Any exception that escapes Run ends the program with kExitInternalError after a one-line message
// on stderr. Running out of memory gets its own message.
int main(int argc, char** argv) {
  try {
    return Run(CommandLineArguments(argc, argv));
  } catch (const std::bad_alloc&) {
    std::fputs("tlvbuild: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tlvbuild: internal error: %s\n", error.what());
  }
  return kExitInternalError;
}
