/*
 * Runs the build, inspect, extract and texts commands, each turning its work into messages and an
 * exit code from commands.h. Build reads the project, builds the program, then signs it when the
 * project has a signing section. Inspect and extract read the whole setup program into memory and
 * decode it before reporting or writing files. Errors go to stderr with a "tlvbuild:" prefix, and
 * summaries meant for people go to stdout.
 */
#include "commands.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "code_signing.h"
#include "embedded_data.h"
#include "inspect_report.h"
#include "package_build.h"
#include "package_decode.h"
#include "package_extract.h"
#include "progress_display.h"
#include "project_file.h"

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

// "1 file", "2 files": the summaries are read by people.
std::string Count(std::size_t count, const char* noun) {
  // Zero counts as plural: Count(0, "folder") gives "0 folders".
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void PrintError(const std::string& text) { std::fprintf(stderr, "tlvbuild: %s\n", text.c_str()); }

bool ReadProgram(const std::string& path, tlv::Bytes& bytes) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  if (!in) {
    PrintError("cannot open \"" + path + "\"; check the path of the setup program.");
    return false;
  }
  // The whole setup program is held in memory for decoding.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Decimal megabytes: 1,500,000 bytes prints as 1.5 MB.
double Megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / 1e6; }

}  // namespace

const char* ExitCodeHelp() {
  // The numbers in this text match the ExitCode values in commands.h.
  return "Exit codes:\n"
         "  0  success\n"
         "  1  the command line is wrong\n"
         "  2  the project file, or a file it names, has problems (each is printed as FILE:LINE: error: ...)\n"
         "  3  inspect or extract found a damaged setup program (each problem is printed with its offset)\n"
         "  4  a file could not be read or written\n"
         "  5  an internal fault of tlvbuild (please report it)\n";
}

int RunBuild(const BuildCommand& command) {
  // Timing starts before the project is read, so the printed seconds cover reading, building and
  // signing.
  const auto start = std::chrono::steady_clock::now();
  std::error_code error;
  // Checked before the parser runs, so a missing project file is exit 4 rather than a project
  // error (2).
  if (!fs::is_regular_file(fs::u8path(command.project), error)) {
    PrintError("cannot open the project file \"" + command.project + "\"; check its path.");
    return kExitFileError;
  }
  Diagnostics diagnostics;
  std::optional<Project> project = ReadProjectFile(command.project, diagnostics);
  BuildOptions options;
  options.stubPath = command.stub;
  options.threads = command.jobs;
  // The project has already been parsed, but its errors are reported only later, so a bad
  // --file-time makes the exit code 1 even when the project has errors too.
  if (!command.fileTime.empty()) {
    options.fixedFileTime = ParseFileTime(command.fileTime);
    if (!options.fixedFileTime) {
      PrintError("--file-time \"" + command.fileTime + "\" is no time; write 2024-01-01T00:00:00Z or seconds since 1970.");
      return kExitUsage;
    }
  }
  options.progress = MakeTerminalProgress(!command.quiet);
  if (!project) {
    std::fputs(diagnostics.Format().c_str(), stderr);
    return kExitProjectError;
  }
  BuildSummary summary;
  const std::string output = command.output.empty() ? DefaultOutputPath(*project) : command.output;
  const std::string problem = BuildProgramFile(*project, options, output, diagnostics, summary);
  EndTerminalProgress();
  // Problems recorded during the build take precedence over the returned problem string; both end
  // the command before signing.
  if (!diagnostics.empty()) {
    std::fputs(diagnostics.Format().c_str(), stderr);
    return kExitProjectError;
  }
  if (!problem.empty()) {
    PrintError(problem);
    return kExitFileError;
  }
  if (project->signing) {
    // Signing works on the finished output; when it fails, SignProgramFile has put the unsigned
    // program back and the exit code is 4.
    const std::string signingProblem = SignProgramFile(output, *project->signing, project->folder);
    if (!signingProblem.empty()) {
      PrintError(signingProblem);
      return kExitFileError;
    }
  }
  if (!command.quiet) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Prints, for example, "out.exe: 3 files, 12.0 MB -> 5.5 MB in 1.2 s".
    std::printf("%s: %s, %.1f MB -> %.1f MB in %.1f s\n", output.c_str(), Count(summary.fileCount, "file").c_str(),
                Megabytes(summary.sourceBytes), Megabytes(summary.programBytes), seconds);
  }
  return kExitSuccess;
}

int RunInspect(const std::string& path, bool json) {
  tlv::Bytes bytes;
  if (!ReadProgram(path, bytes)) return kExitFileError;
  DecodedProgram program = DecodeSetupProgram(bytes);
  // osslsigncode runs only when the decoder found a signature, so inspecting an unsigned program
  // does not need it.
  if (program.signatureSize != 0) {
    if (std::optional<SignerReport> signer = ReadSigner(path)) {
      program.signer = signer->subject + (signer->verified ? " (verified)" : " (not verified by osslsigncode)");
    }
  }
  const std::string report = json ? FormatInspectJson(program, path) : FormatInspectText(program, path);
  std::fputs(report.c_str(), stdout);
  // The report is printed in full even for a damaged program; only the exit code changes to 3.
  return program.damaged() ? kExitDamaged : kExitSuccess;
}

int RunExtract(const std::string& path, const std::string& folder) {
  tlv::Bytes bytes;
  if (!ReadProgram(path, bytes)) return kExitFileError;
  std::error_code error;
  // A missing folder passes this check; only an existing path that is not a folder is rejected.
  if (fs::exists(fs::u8path(folder), error) && !fs::is_directory(fs::u8path(folder), error)) {
    PrintError("\"" + folder + "\" is a file; name a folder to extract into (a missing one is made).");
    return kExitFileError;
  }
  const DecodedProgram program = DecodeSetupProgram(bytes);
  const ExtractSummary summary = ExtractFiles(bytes, program, folder);
  // Decoding problems are printed first, then problems from writing the files, and the summary
  // follows in either case.
  for (const DecodeProblem& problem : program.problems) PrintError(problem.where + ": " + problem.problem);
  for (const DecodeProblem& problem : summary.problems) PrintError(problem.where + ": " + problem.problem);
  std::printf("%s and %s (%.1f MB) written to %s\n", Count(summary.files, "file").c_str(),
              Count(summary.folders, "folder").c_str(),
              Megabytes(summary.bytes), folder.c_str());
  // Damage in the program wins over write problems: exit 3 before 4.
  if (!program.problems.empty()) return kExitDamaged;
  return summary.problems.empty() ? kExitSuccess : kExitFileError;
}

int RunTexts(const std::string& language) {
  const char* texts = FindBuiltInTexts(language);
  if (texts == nullptr) {
    std::string known;
    // Lists the known language codes separated by commas, so the user can pick a valid one.
    for (const BuiltInTextsFile& file : BuiltInTextsFiles()) known += std::string(known.empty() ? "" : ", ") + file.code;
    PrintError("no built-in texts for \"" + language + "\"; there are: " + known + ".");
    return kExitUsage;
  }
  std::fputs(texts, stdout);
  return kExitSuccess;
}

}  // namespace tlvbuild
