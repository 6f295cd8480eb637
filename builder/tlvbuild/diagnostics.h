// Problems found in a project, each with where it is and how to fix it:
//
//   demo.toml:12:1: error: unknown key "overwite" in [[files]]. Did you mean "overwrite"?
#pragma once

#include <string>
#include <vector>

namespace tlvbuild {

struct SourcePosition {
  std::string file;  // as the user named it
  int line = 0;      // 1-based; 0 when the problem has no line
  int column = 0;
};

struct Diagnostic {
  SourcePosition where;
  std::string problem;  // what is wrong, without a final full stop
  std::string fix;      // one sentence on how to put it right
};

std::string FormatDiagnostic(const Diagnostic& diagnostic);

class Diagnostics {
 public:
  void Add(const SourcePosition& where, std::string problem, std::string fix);
  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  const std::vector<Diagnostic>& list() const { return list_; }
  // Every diagnostic, one per line.
  std::string Format() const;

 private:
  std::vector<Diagnostic> list_;
};

// The closest of `choices` to a misspelt `word`, or "" when none is close.
std::string SuggestSpelling(const std::string& word, const std::vector<std::string>& choices);

// A TOML parser's message in the words of someone writing a project: the two
// mistakes everyone makes (a Windows path in double quotes, a string left
// open) get their own problem and fix; anything else keeps the parser's text
// and `fallbackFix`.
Diagnostic ExplainTomlError(const SourcePosition& where, const std::string& description, const std::string& fallbackFix);

}  // namespace tlvbuild
