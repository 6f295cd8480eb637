/*
 * Builds a project's file groups from its [[files]] specs. Each source is resolved to a base
 * folder and a glob, walked with its excludes applied, and merged into one tree per group keyed by
 * case-folded name, where clashing names are caught. The tree is then flattened depth-first while
 * names are converted and metadata is read. Last, files that two groups would write to one place
 * are reported. Every problem goes to the Diagnostics, and failing entries are left out.
 */
#include "ascii.h"
#include "file_collection.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "code_page.h"
#include "glob_pattern.h"
#include "project_checks.h"

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

// The largest value of 32 unsigned bits, so a file of exactly 4 GiB (4294967296 bytes) is one byte
// too big.
constexpr std::uint64_t kLargestFile = 0xFFFFFFFFULL;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }


// One group's merged tree. The std::map sorts children by folded name, which gives the output its
// fixed order. Folders, and the inner nodes of file paths, have no source path.
struct TreeNode {
  bool isFile = false;
  std::string name;  // UTF-8, as on disk
  std::string relativePath;
  std::string sourcePath;
  std::map<std::string, TreeNode> children;  // by case-folded name
};

// Where one source's files come from, and which of them it takes.
struct ResolvedSource {
  fs::path base;
  std::string pattern;       // relative to base
  bool takesFolders = false;  // a whole folder: empty subfolders come too
};

// Bundles what each step of one group needs, and its references must outlive it. Every error it
// files points at the [[files]] group's own position, not at the single source.
struct GroupContext {
  const Project& project;
  const FileGroupSpec& spec;
  Diagnostics& diagnostics;
  void Error(std::string problem, std::string fix) { diagnostics.Add(spec.where, std::move(problem), std::move(fix)); }
};

bool ResolveSource(const std::string& source, GroupContext& context, ResolvedSource& resolved) {
  std::string text = source;
  std::replace(text.begin(), text.end(), '\\', '/');
  const fs::path folder = fs::u8path(context.project.folder);
  std::string prefix;
  std::string rest = text;
  if (HasWildcards(text)) {
    const std::size_t wildcard = text.find_first_of("*?[");
    const std::size_t slash = text.rfind('/', wildcard);
    prefix = slash == std::string::npos ? "" : text.substr(0, slash);
    rest = slash == std::string::npos ? text : text.substr(slash + 1);
    resolved.base = prefix.empty() ? folder : folder / fs::u8path(prefix);
    resolved.pattern = rest;
  } else {
    resolved.base = folder / fs::u8path(text);
  }
  std::error_code error;
  const fs::file_status status = fs::status(resolved.base, error);
  if (!HasWildcards(text) && fs::is_regular_file(status)) {
    resolved.pattern = resolved.base.filename().u8string();
    resolved.base = resolved.base.parent_path();
    return true;
  }
  if (!fs::is_directory(status)) {
    context.Error("the source " + Quote(source) + " does not exist (looked for " +
                      Quote(resolved.base.u8string()) + ")",
                  "Check the path; it is relative to the folder of the project file.");
    return false;
  }
  if (!HasWildcards(text)) {
    resolved.pattern = "**";
    resolved.takesFolders = true;
  }
  return true;
}

// Each exclude is tried against the path and then against each of its parent folders, so "docs"
// also excludes "docs/a/b.txt" through its prefix "docs". The paths are relative to the source's
// base folder.
bool IsExcluded(const std::string& relativePath, const FileGroupSpec& spec) {
  for (const std::string& exclude : spec.excludes) {
    std::string pattern = exclude;
    std::replace(pattern.begin(), pattern.end(), '\\', '/');
    std::string path = relativePath;
    while (!path.empty()) {
      if (MatchGlob(pattern, path)) return true;
      const std::size_t slash = path.rfind('/');
      path = slash == std::string::npos ? "" : path.substr(0, slash);
    }
  }
  return false;
}

// Finds or creates one node per path component. An existing node is accepted only with the same
// exact name, the same kind and, for a file, the same source. So one file reached by two sources
// is kept once, while Read.me against READ.ME is an error. Components before a clash stay in the
// tree.
bool InsertNode(TreeNode& root, const std::string& relativePath, bool isFile, const std::string& sourcePath,
                GroupContext& context) {
  TreeNode* node = &root;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = relativePath.find('/', start);
    const bool last = slash == std::string::npos;
    const std::string name = relativePath.substr(start, last ? std::string::npos : slash - start);
    const std::string partPath = relativePath.substr(0, last ? std::string::npos : slash);
    auto [it, inserted] = node->children.try_emplace(ToLowerAscii(name));
    TreeNode& child = it->second;
    const bool wantFile = last && isFile;
    if (inserted) {
      child.name = name;
      child.relativePath = partPath;
      child.isFile = wantFile;
      child.sourcePath = wantFile ? sourcePath : "";
    } else if (child.name != name || child.isFile != wantFile || (wantFile && child.sourcePath != sourcePath)) {
      context.Error(Quote(partPath) + " comes twice into " + Quote(context.spec.destination) +
                        (child.name != name ? " (as " + Quote(child.relativePath) + ", which Windows takes for the same name)" : ""),
                    "Exclude one of them, or give the sources different destinations.");
      return false;
    }
    if (last) return true;
    node = &child;
    start = slash + 1;
  }
}

// Walks the base and inserts what the source takes; excluded folders are not entered. Any failure,
// including a failed relative path or status query, sets error and ends the loop at its next
// check. It is then reported as an unreadable folder, and nodes already inserted stay.
void CollectSource(const std::string& source, TreeNode& root, GroupContext& context) {
  ResolvedSource resolved;
  if (!ResolveSource(source, context, resolved)) return;
  bool matched = false;
  std::error_code error;
  fs::recursive_directory_iterator walk(resolved.base, fs::directory_options::skip_permission_denied, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const fs::directory_entry& entry = *walk;
    const std::string relative = fs::relative(entry.path(), resolved.base, error).generic_u8string();
    if (error || IsExcluded(relative, context.spec)) {
      if (entry.is_directory()) walk.disable_recursion_pending();
      continue;
    }
    if (entry.is_directory(error)) {
      // Folders are recorded on their own only for whole-folder sources. With a pattern they
      // appear only as parents of matched files, so empty ones drop out.
      if (resolved.takesFolders) InsertNode(root, relative, false, "", context);
      continue;
    }
    // The glob is matched against the path below the base, so "*.dll" takes only the files
    // directly in it.
    if (!entry.is_regular_file(error) || !MatchGlob(resolved.pattern, relative)) continue;
    matched = true;
    InsertNode(root, relative, true, entry.path().u8string(), context);
  }
  if (error) {
    context.Error("the folder " + Quote(resolved.base.u8string()) + " cannot be read: " + error.message(),
                  "Check that the folder exists and may be read.");
    return;
  }
  // An empty whole folder is not an error; a pattern or named file that takes nothing is.
  if (!matched && !resolved.takesFolders) {
    context.Error("the source " + Quote(source) + " matches no file",
                  "Check the pattern; \"*\" stays within one folder, \"**\" reaches into subfolders.");
  }
}

// Converts the UTF-8 name into the project's code page, then checks it as a Windows file name and
// for commas; only the first problem found is reported.
bool ConvertName(const TreeNode& node, GroupContext& context, std::string& name) {
  std::string problem;
  if (!EncodeForCodePage(node.name, context.project.codePage, name, problem)) {
    context.Error("the name of " + Quote(node.relativePath) + ": " + problem,
                  "Rename the file, or choose its code page with codepage in [build].");
    return false;
  }
  problem = CheckWindowsFileName(name);
  if (problem.empty() && name.find(',') != std::string::npos) {
    problem = "holds a comma, which the install log cannot carry";
  }
  if (!problem.empty()) {
    context.Error("the name of " + Quote(node.relativePath) + " " + problem,
                  "Rename it, or leave it out with exclude = [...].");
    return false;
  }
  return true;
}

// On any failure the file is left out of the group with its error recorded, and the caller goes
// on.
bool AddFileEntry(const TreeNode& node, std::uint32_t depth, GroupContext& context, CollectedGroup& group) {
  CollectedEntry entry;
  entry.kind = tlv::EntryKind::File;
  entry.depth = depth;
  entry.relativePath = node.relativePath;
  entry.sourcePath = node.sourcePath;
  if (!ConvertName(node, context, entry.name)) return false;
  if (!ReadFileMetadata(node.sourcePath, entry.metadata)) {
    context.Error("the file " + Quote(node.sourcePath) + " cannot be examined", "Check that it exists and may be read.");
    return false;
  }
  if (entry.metadata.size > kLargestFile) {
    context.Error("the file " + Quote(node.relativePath) + " is " + std::to_string(entry.metadata.size) +
                      " bytes; setup programs hold files below 4 GiB only",
                  "Leave it out with exclude = [...] and ship it separately, or split it.");
    return false;
  }
  group.entries.push_back(entry);
  return true;
}

// Files of a folder come before its subfolders, each set in folded-name order, and a folder's
// contents follow right after it one level deeper. A root holding b.txt and A/c.txt gives b.txt at
// 0, A at 0, then c.txt at 1. A folder whose name fails is dropped with all it holds.
void EmitTree(const TreeNode& folder, std::uint32_t depth, GroupContext& context, CollectedGroup& group) {
  for (const auto& [key, child] : folder.children) {
    if (child.isFile) AddFileEntry(child, depth, context, group);
  }
  for (const auto& [key, child] : folder.children) {
    if (child.isFile) continue;
    CollectedEntry entry;
    entry.kind = tlv::EntryKind::Folder;
    entry.depth = depth;
    entry.relativePath = child.relativePath;
    if (!ConvertName(child, context, entry.name)) continue;
    group.entries.push_back(entry);
    EmitTree(child, depth + 1, context, group);
  }
}

// Where an entry lands, as one comparable key: Windows sees names without
// regard to case, and a group for "bin" meets one for the install folder
// that has a bin subfolder.
std::string TargetKey(const std::string& destination, const std::string& relativePath) {
  // Destination Out\Bin with X.dll and destination Out with bin/x.dll both give out\bin\x.dll.
  std::string key = destination + "\\" + relativePath;
  std::replace(key.begin(), key.end(), '/', '\\');
  return ToLowerAscii(key);
}

// Two groups that write the same file: only one copy would survive the
// install, and which one depends on the order of the groups.
void RefuseFilesInTwoGroups(const std::vector<CollectedGroup>& groups, Diagnostics& diagnostics) {
  // The first group to reach a target owns it. Each later group is reported at its own position,
  // naming the owner's line. Folders are skipped, so groups may share them.
  std::map<std::string, const CollectedGroup*> owners;
  for (const CollectedGroup& group : groups) {
    for (const CollectedEntry& entry : group.entries) {
      if (entry.kind != tlv::EntryKind::File) continue;
      const auto [it, inserted] = owners.try_emplace(TargetKey(group.spec->destination, entry.relativePath), &group);
      if (inserted) continue;
      const FileGroupSpec& first = *it->second->spec;
      diagnostics.Add(group.spec->where,
                      Quote(entry.relativePath) + " goes to " + Quote(group.spec->destination) +
                          ", where the [[files]] group of line " + std::to_string(first.where.line) +
                          " already puts a file of that name",
                      "Exclude it from one of the groups, or give them different destinations.");
    }
  }
}

}  // namespace

// Returns one group per spec, in project order, even after errors, so callers must check the
// diagnostics. Each group's spec points into project.fileGroups, which must outlive the result.
std::vector<CollectedGroup> CollectFiles(const Project& project, Diagnostics& diagnostics) {
  std::vector<CollectedGroup> groups;
  for (const FileGroupSpec& spec : project.fileGroups) {
    GroupContext context{project, spec, diagnostics};
    TreeNode root;
    for (const std::string& source : spec.sources) CollectSource(source, root, context);
    CollectedGroup group;
    group.spec = &spec;
    EmitTree(root, 0, context, group);
    groups.push_back(std::move(group));
  }
  RefuseFilesInTwoGroups(groups, diagnostics);
  return groups;
}

}  // namespace tlvbuild
