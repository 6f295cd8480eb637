/*
 * Turns errors into "FILE:LINE:COLUMN: error: problem. fix" lines and keeps them in the order they
 * were added. It also picks the nearest known word for a misspelling and rewrites two kinds of
 * TOML parser messages into advice. Diagnostics::Format joins one formatted line per entry.
 */
#include "diagnostics.h"

#include <algorithm>

namespace tlvbuild {

namespace {

// Edits between two words, a swap of neighbours counting as one, as typing
// mistakes go.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // A full table of (a+1) by (b+1) cells; row 0 and column 0 hold the cost of deleting or
  // inserting a whole prefix.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of neighbours costs one edit: "tilte" to "title" is 1 here instead of 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
  std::string text = diagnostic.where.file;
  if (diagnostic.where.line > 0) {
    text += ":" + std::to_string(diagnostic.where.line);
    if (diagnostic.where.column > 0) text += ":" + std::to_string(diagnostic.where.column);
  }
  text += ": error: " + diagnostic.problem + ".";
  if (!diagnostic.fix.empty()) text += " " + diagnostic.fix;
  return text;
}

void Diagnostics::Add(const SourcePosition& where, std::string problem, std::string fix) {
  list_.push_back({where, std::move(problem), std::move(fix)});
}

std::string Diagnostics::Format() const {
  std::string text;
  for (const Diagnostic& diagnostic : list_) text += FormatDiagnostic(diagnostic) + "\n";
  return text;
}

std::string SuggestSpelling(const std::string& word, const std::vector<std::string>& choices) {
  std::string best;
  std::size_t bestDistance = 0;
  for (const std::string& choice : choices) {
    const std::size_t distance = EditDistance(word, choice);
    // On a tie the earlier choice is kept.
    if (best.empty() || distance < bestDistance) {
      best = choice;
      bestDistance = distance;
    }
  }
  // Up to a third of the word's length may differ, but at least one edit: "nmae" allows 1, its
  // distance to "name" is 1 through the swap rule, so "name" is returned.
  const std::size_t allowed = std::max<std::size_t>(1, word.size() / 3);
  return bestDistance <= allowed ? best : "";
}

Diagnostic ExplainTomlError(const SourcePosition& where, const std::string& description, const std::string& fallbackFix) {
  // The cases are chosen by substrings of the parser's own description.
  if (description.find("escape sequence") != std::string::npos) {
    return {where, "a backslash in double quotes starts an escape sequence (" + description + ")",
            "Write Windows paths in single quotes, e.g. install_path = '<ProgramFiles>\\Demo', or double each backslash."};
  }
  const bool inString = description.find("parsing string") != std::string::npos;
  const bool runsOn = description.find("control characters") != std::string::npos ||
                      description.find("end-of-file") != std::string::npos;
  // Both must appear: a string that is still open runs into a control character such as the line
  // break, or into the end of the file.
  if (inString && runsOn) {
    return {where, "a string is not closed on its line",
            "End it with the quote it starts with, on the same line; text over several lines goes in \"\"\" or '''."};
  }
  return {where, description, fallbackFix};
}

}  // namespace tlvbuild
