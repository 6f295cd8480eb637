/*
 * Validates and normalizes the project texts that the setup program reads as paths, variable
 * references and folder macros. Each check returns an empty string when the text passes; otherwise
 * it returns a short phrase that callers append to the name of the offending key. Destination
 * folders are first rewritten into backslash notation rooted at %InstallPath% or at a macro, and
 * only then checked. Variable and macro names are compared without regard to ASCII case. Per-user
 * targets are tested after the project's variables have been expanded, so a variable whose value
 * holds a machine folder is still caught.
 */
#include "ascii.h"
#include "project_checks.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "diagnostics.h"
#include "vocabulary.h"

namespace tlvbuild {

namespace {

// True when any entry equals item without regard to case; an empty list gives false.
bool ContainsNoCase(const std::vector<std::string>& list, const std::string& item) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return EqualsIgnoringCase(entry, item); });
}

// Counts as already rooted a path that starts with a variable, a folder macro, a double backslash
// or a drive letter and colon. "C:x" counts as rooted, but "\x" does not, so a single leading
// backslash is later placed under %InstallPath%.
bool StartsAbsolute(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == '%' || path[0] == '<') return true;
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// A misspelt macro is the usual case, so the closest name comes first; the
// whole list follows because a macro that does not exist has no spelling.
std::string UnknownMacroProblem(const std::string& name) {
  // The problem text starts with the name as written, angle brackets included, so the author can
  // find it in the project.
  std::string problem = "uses " + name + ", which is no folder macro";
  // An empty suggestion means no close spelling was found, and the hint is then left out.
  const std::string suggestion = SuggestSpelling(name, FolderMacroNames());
  if (!suggestion.empty()) problem += " (did you mean " + suggestion + "?)";
  problem += "; the folder macros are";
  for (const std::string& macro : FolderMacroNames()) problem += " " + macro;
  return problem;
}

}  // namespace

const std::vector<std::string>& BuiltInVariableNames() {
  static const std::vector<std::string> names = {"%InstallPath%", "%ShortcutsGroup%",
                                                 "%UninstallerFileName%", "%ProductName%",
                                                 "%ProductShortName%"};
  return names;
}

// Reports only the first offending byte, for example "my-var" gives holds "-". The percent signs
// are not part of name here; callers add them afterwards.
std::string CheckVariableName(const std::string& name) {
  if (name.empty()) return "is empty";
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_') return "holds \"" + std::string(1, static_cast<char>(c)) + "\"";
  }
  return "";
}

// Trailing backslashes are removed one at a time, but the one after a drive colon stays, and a
// single character is never removed: "C:\" stays "C:\", while "dir\\" becomes "dir".
std::string NormalizeDestination(const std::string& destination) {
  std::string path = destination;
  std::replace(path.begin(), path.end(), '/', '\\');
  while (path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != ':') path.pop_back();
  // An empty destination or "." means the install folder itself.
  if (path.empty() || path == ".") return "%InstallPath%";
  // For example "bin/tools" becomes "%InstallPath%\bin\tools".
  if (!StartsAbsolute(path)) return "%InstallPath%\\" + path;
  return path;
}

// The variable pass runs before the macro pass, and only the first problem found is returned. For
// example "<ProgramFiles>\%Foo%" with no %Foo% among variables reports the variable and never gets
// to the macro. Pairs of percent signs are taken in order, so "%A%%B%" yields %A% and then %B%.
std::string CheckVariablesAndMacros(const std::string& text,
                                    const std::vector<std::string>& variables) {
  for (std::size_t at = text.find('%'); at != std::string::npos;) {
    const std::size_t end = text.find('%', at + 1);
    if (end == std::string::npos) return "has a % without its closing %";
    // The name keeps both percent signs, which is the form in which the variable lists store
    // names.
    const std::string name = text.substr(at, end - at + 1);
    if (!ContainsNoCase(variables, name)) return "uses " + name + ", which is no variable of the project";
    // The search resumes after the closing sign, so that sign cannot open the next name.
    at = text.find('%', end + 1);
  }
  for (std::size_t at = text.find('<'); at != std::string::npos;) {
    const std::size_t end = text.find('>', at + 1);
    if (end == std::string::npos) return "has a < without its closing >";
    // The name keeps its angle brackets, so it is compared in the form <Name>.
    const std::string name = text.substr(at, end - at + 1);
    if (!ContainsNoCase(FolderMacroNames(), name)) return UnknownMacroProblem(name);
    at = text.find('<', end + 1);
  }
  return "";
}

namespace {

// Follows the project's variables until none is left (or a loop of them stops it).
std::string ExpandProjectVariables(std::string text,
                                   const std::vector<std::pair<std::string, std::string>>& variables) {
  // At most 16 passes run. Each pass replaces one occurrence of the first listed variable found in
  // the text, and the loop stops when no percent sign is left or nothing matched. For example,
  // with %A% = "<AppData>\%B%" and %B% = "x", the text "%A%" becomes "<AppData>\%B%" and then
  // "<AppData>\x". Variables that refer to each other in a loop end after the sixteenth
  // replacement.
  for (int pass = 0; pass < 16 && text.find('%') != std::string::npos; ++pass) {
    bool changed = false;
    for (const auto& [name, value] : variables) {
      // The text is lowered again on every try because a replacement changes it. ASCII lowering
      // keeps the length, so a position found in the lowered text also holds in text.
      const std::string lowerText = ToLowerAscii(text), lowerName = ToLowerAscii(name);
      const std::size_t at = lowerText.find(lowerName);
      if (at == std::string::npos) continue;
      // Only this one occurrence is replaced; any further occurrence waits for a later pass.
      text.replace(at, name.size(), value);
      changed = true;
      break;
    }
    if (!changed) break;
  }
  return text;
}

}  // namespace

// The expanded path is searched anywhere for each machine folder, in table order, and the first
// hit decides the message. An empty result means no entry matched.
ScopeProblem CheckPerUserTarget(const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& variables) {
  // The machine's folders, each with the user's own counterpart where there is one.
  static const std::pair<const char*, const char*> kMachineFolders[] = {
      {"<CommonAppData>", "<AppData>"},     {"<CommonDesktop>", "<Desktop>"},
      {"<CommonFavorites>", "<Favorites>"}, {"<CommonPrograms>", "<Programs>"},
      {"<CommonStartMenu>", "<StartMenu>"}, {"<CommonStartup>", "<StartUp>"},
      {"<CommonTemplates>", "<Template>"},  {"<CommonDocuments>", "<Documents>"},
      {"<CommonPictures>", "<Pictures>"},   {"<CommonMusic>", "<Music>"},
      {"<CommonVideo>", "<Video>"},         {"<ProgramFiles>", "<AppData>"},
      {"<CommonFiles>", "<AppData>"},       {"<AllUsers>", "<UserProfile>"},
      {"<Windows>", ""},                    {"<System>", ""},
      {"<Fonts>", ""},                      {"<IE>", ""},
      {"<MSAccess>", ""}};
  // Variables are expanded first so that, for example, a variable set to "<CommonDesktop>" is
  // caught where the path only names the variable.
  const std::string lower = ToLowerAscii(ExpandProjectVariables(path, variables));
  for (const auto& [machine, own] : kMachineFolders) {
    if (lower.find(ToLowerAscii(machine)) == std::string::npos) continue;
    ScopeProblem found;
    found.problem = "writes into " + std::string(machine) +
                    ", a folder of the whole machine, which a per-user setup program (install_scope = \"per-user\") "
                    "cannot: it runs without administrator rights";
    // An entry with no user counterpart carries an empty text, which selects the fix that only
    // offers leaving it out or switching scope.
    found.fix = *own ? "Use the user's own " + std::string(own) + " instead, or install_scope = \"per-machine\"."
                     : std::string("Leave it out, or use install_scope = \"per-machine\".");
    return found;
  }
  return {};
}

// Checks run in order: control characters, forbidden characters, a trailing dot or space, then
// device names. For example "nul.txt" is rejected because its stem is "nul", while "com10" passes.
std::string CheckWindowsFileName(const std::string& name) {
  if (name.empty()) return "is empty";
  for (unsigned char c : name) {
    if (c < 0x20) return "holds a control character";
    if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) {
      return "holds \"" + std::string(1, static_cast<char>(c)) + "\", which Windows does not allow in names";
    }
  }
  if (name.back() == '.' || name.back() == ' ') return "ends in a dot or a space, which Windows drops";
  static const std::vector<std::string> reserved = {
      "con", "prn", "aux", "nul", "com1", "com2", "com3", "com4", "com5", "com6", "com7",
      "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  // Without a dot, find returns npos and the whole name becomes the stem; the comparison is made
  // in lower case against the lower-case list.
  const std::string stem = ToLowerAscii(name.substr(0, name.find('.')));
  if (std::find(reserved.begin(), reserved.end(), stem) != reserved.end()) {
    return "is a device name that Windows reserves";
  }
  return "";
}

}  // namespace tlvbuild
