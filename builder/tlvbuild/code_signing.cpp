/*
 * Signs a built setup program by running osslsigncode through the shell, and reads back who signed
 * a program. RunCommand joins the quoted arguments into one shell line and merges error output
 * into standard output. It collects all of that output and the exit status. Both public functions
 * first probe for the tool with a version call. SignProgramFile moves the program aside under a
 * .unsigned name, has osslsigncode write the signed copy at the original path, and moves the
 * unsigned file back if the tool fails.
 */
#include "code_signing.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
// On Windows each argument is only wrapped in double quotes, so spaces inside an argument stay
// part of it.
std::string ShellQuote(const std::string& text) { return "\"" + text + "\""; }
#else
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // Inside POSIX single quotes every character is literal, so an embedded quote is written as
  // close, escaped quote, reopen: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
#endif

struct CommandResult {
  // started stays false when popen fails, and status then keeps -1, so callers test both.
  bool started = false;
  int status = -1;
  std::string output;  // stdout and stderr together
};

CommandResult RunCommand(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + ShellQuote(argument);
  CommandResult result;
  // Appending 2>&1 sends the tool's error messages into the same pipe, which is where Reason looks
  // for them.
  FILE* pipe = popen((line + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, got);
  // The pipe is read to its end before pclose, which waits for the command; status is pclose's raw
  // value and is only ever compared with 0.
  result.status = pclose(pipe);
  result.started = true;
  return result;
}

bool HaveOsslsigncode() {
  const CommandResult probe = RunCommand({"osslsigncode", "--version"});
  // A shell that cannot find the program still starts, so only a zero status counts as installed.
  return probe.started && probe.status == 0;
}

std::string InFolder(const std::string& folder, const std::string& path) {
  // u8path keeps UTF-8 names intact on Windows; an absolute `path` replaces `folder` entirely
  // under the / operator.
  return (fs::u8path(folder) / fs::u8path(path)).u8string();
}

// The last line osslsigncode printed that says what failed.
std::string Reason(const std::string& output) {
  std::string last;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    // Blank lines and a bare "Failed" line are skipped, so output "Unable to read key\nFailed\n"
    // gives "Unable to read key".
    if (!line.empty() && line != "Failed") last = line;
    start = end + 1;
  }
  return last.empty() ? "no reason given" : last;
}

}  // namespace

std::string SignProgramFile(const std::string& path, const SigningSpec& spec, const std::string& projectFolder) {
  if (!HaveOsslsigncode()) {
    return "[sign] needs osslsigncode, which is not installed (Debian: apt-get install osslsigncode)";
  }
  std::vector<std::string> arguments = {"osslsigncode", "sign"};
  // A PKCS#12 file carries certificate and key together; without one, the separate certificate and
  // key files are passed.
  if (!spec.pkcs12.empty()) {
    arguments.insert(arguments.end(), {"-pkcs12", InFolder(projectFolder, spec.pkcs12)});
  } else {
    arguments.insert(arguments.end(), {"-certs", InFolder(projectFolder, spec.certificate), "-key",
                                       InFolder(projectFolder, spec.key)});
  }
  // The password goes through a file only this user can read, never on a
  // command line that every process on the machine can list.
  const fs::path passwordFile = fs::u8path(path + ".password");
  if (!spec.passwordVariable.empty()) {
    const char* password = std::getenv(spec.passwordVariable.c_str());
    if (password == nullptr) {
      return "[sign] takes the password from the environment variable " + spec.passwordVariable + ", which is not set";
    }
    { std::ofstream create(passwordFile, std::ios::trunc); }
    std::error_code error;
    fs::permissions(passwordFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    std::ofstream out(passwordFile, std::ios::binary | std::ios::trunc);
    out << password;
    arguments.insert(arguments.end(), {"-readpass", passwordFile.u8string()});
  }
  if (!spec.description.empty()) arguments.insert(arguments.end(), {"-n", spec.description});
  if (!spec.url.empty()) arguments.insert(arguments.end(), {"-i", spec.url});
  if (!spec.timestampUrl.empty()) arguments.insert(arguments.end(), {"-ts", spec.timestampUrl});
  const std::string unsignedPath = path + ".unsigned";
  std::error_code error;
  // After this rename osslsigncode can write its output under the original name; if the rename
  // fails, signing stops and the original file stays where it was.
  fs::rename(fs::u8path(path), fs::u8path(unsignedPath), error);
  if (error) return "cannot sign " + path + ": " + error.message();
  arguments.insert(arguments.end(), {"-h", "sha256", "-in", unsignedPath, "-out", path});
  const CommandResult result = RunCommand(arguments);
  // The password file is removed whether or not signing succeeded.
  fs::remove(passwordFile, error);
  if (!result.started || result.status != 0) {
    // Any partial output is deleted first, so the unsigned copy can be renamed back over the
    // original name.
    fs::remove(fs::u8path(path), error);
    fs::rename(fs::u8path(unsignedPath), fs::u8path(path), error);
    return "osslsigncode could not sign " + path + ": " + Reason(result.output) +
           " (the unsigned setup program is left in place)";
  }
  fs::remove(fs::u8path(unsignedPath), error);
  return "";
}

std::optional<SignerReport> ReadSigner(const std::string& path) {
  if (!HaveOsslsigncode()) return std::nullopt;
  const CommandResult result = RunCommand({"osslsigncode", "verify", "-in", path});
  // The subject is the text after "Subject: " that follows the signer heading, up to the end of
  // that line; 9 is the length of "Subject: ".
  const std::size_t signer = result.output.find("Signer's certificate:");
  if (signer == std::string::npos) return std::nullopt;
  const std::size_t subject = result.output.find("Subject: ", signer);
  if (subject == std::string::npos) return std::nullopt;
  const std::size_t start = subject + 9;
  SignerReport report;
  report.subject = result.output.substr(start, result.output.find('\n', start) - start);
  // A subject can be reported even when verification fails; verified reflects only the exit
  // status.
  report.verified = result.status == 0;
  return report;
}

}  // namespace tlvbuild
