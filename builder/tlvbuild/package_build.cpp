/*
 * Turns a parsed project into a setup program in two stages. PlanBuild loads the text tables, the
 * licence, readme and bitmap files, the collected files and the stub, reporting every problem into
 * Diagnostics. It returns nothing if any problem was added, before a single byte is written.
 * WriteProgram then hands the plan to WriteSetupProgramTo, which asks for each file entry's data
 * in table order, while a PreparedFileQueue prepares the files ahead of that demand.
 * MakeSetupProgram writes into memory; BuildProgramFile writes into a temporary file that is
 * renamed over the target only when everything succeeded.
 */
#include "package_build.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "code_page.h"
#include "embedded_data.h"
#include "file_collection.h"
#include "package_writer.h"
#include "program_file.h"
#include "project_checks.h"
#include "settings_builder.h"
#include "stub_branding.h"
#include "text_tables.h"

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

// Wraps the text in double quotes for messages; nothing inside is escaped.
std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Paths in the project are taken relative to the project's folder. With std::filesystem's
// operator/, an absolute path replaces the folder instead.
std::string ProjectRelative(const Project& project, const std::string& path) {
  return (fs::u8path(project.folder) / fs::u8path(path)).u8string();
}

// Returns false when the file cannot be opened or a read fails. An empty file gives empty bytes
// and true.
bool ReadBytes(const std::string& path, tlv::Bytes& bytes) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Page text files may be UTF-8 (then converted) or already in the code page.
// Line ends become CR LF, as the Windows edit controls expect.
std::optional<std::string> LoadPageText(const Project& project, const PageTextFile& file, Diagnostics& diagnostics) {
  tlv::Bytes bytes;
  if (!ReadBytes(ProjectRelative(project, file.file), bytes)) {
    diagnostics.Add(file.where, "the file " + Quote(file.file) + " cannot be read",
                    "Check the path; it is relative to the project file.");
    return std::nullopt;
  }
  std::string text(bytes.begin(), bytes.end());
  // A leading UTF-8 byte order mark is dropped before the encoding is judged.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  // Text that is valid UTF-8, plain ASCII included, goes through ConvertText into the project's
  // code page. Anything else is kept byte for byte.
  if (IsValidUtf8(text)) {
    std::optional<std::string> converted =
        ConvertText(text, project.codePage, file.where, "the file " + Quote(file.file), diagnostics);
    if (!converted) return std::nullopt;
    text = *converted;
  }
  // The NUL check runs after conversion, so it judges the bytes that would be stored.
  if (text.find('\0') != std::string::npos) {
    diagnostics.Add(file.where, "the file " + Quote(file.file) + " holds NUL bytes, so it is no text",
                    "Give a plain text file (or RTF).");
    return std::nullopt;
  }
  std::string crlf;
  // A LF gets a CR before it unless one is already there, so "a\nb\r\nc" becomes "a\r\nb\r\nc". A
  // lone CR is left alone.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  // An empty file yields a single space rather than an empty string.
  return crlf.empty() ? std::string(" ") : crlf;
}

SettingsFiles LoadSettingsFiles(const Project& project, Diagnostics& diagnostics) {
  SettingsFiles files;
  // On failure the text is left empty; the diagnostic that LoadPageText added stops the build in
  // PlanBuild.
  if (project.licence) files.licenceText = LoadPageText(project, *project.licence, diagnostics).value_or("");
  if (project.readme) files.readmeText = LoadPageText(project, *project.readme, diagnostics).value_or("");
  for (const BackgroundBitmapSpec& bitmap : project.backgroundBitmaps) {
    tlv::Bytes bytes;
    if (!ReadBytes(ProjectRelative(project, bitmap.file), bytes)) {
      diagnostics.Add(bitmap.where, "the bitmap " + Quote(bitmap.file) + " cannot be read",
                      "Check the path; it is relative to the project file.");
    } else if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
      diagnostics.Add(bitmap.where, Quote(bitmap.file) + " is no BMP file",
                      "Save the picture as a Windows bitmap (.bmp).");
    }
    // The bytes are pushed even after a problem, so files.bitmaps keeps one entry per
    // project.backgroundBitmaps entry, in the same order.
    files.bitmaps.push_back(std::move(bytes));
  }
  return files;
}

std::optional<tlv::Bytes> LoadStub(const Project& project, const BuildOptions& options, Diagnostics& diagnostics) {
  // The stub is chosen in this order: --stub exactly as given, then the project's stub relative to
  // the project folder, then the built-in stub.
  std::string path = options.stubPath;
  if (path.empty() && !project.stub.empty()) path = ProjectRelative(project, project.stub);
  if (path.empty()) return EmbeddedStub();
  tlv::Bytes stub;
  if (!ReadBytes(path, stub)) {
    // This diagnostic points at the stub path itself, with no line or column.
    diagnostics.Add({path, 0, 0}, "the stub cannot be read", "Check the path given with --stub or stub in [build].");
    return std::nullopt;
  }
  return stub;
}

// Windows since Vista reads from the manifest whether to ask for an administrator before the program
// starts: always for a per-machine product, never for a per-user one (elevated, it would install into
// the administrator's profile). Without install_scope the stub's own level stays.
std::optional<tlv::Bytes> StubForScope(const Project& project, tlv::Bytes stub, Diagnostics& diagnostics) {
  // An unset scope returns the stub untouched. Otherwise per-machine asks for requireAdministrator
  // and per-user for asInvoker, and a stub whose manifest cannot be changed is reported at the
  // install_scope line.
  if (project.scope == InstallScope::Unset) return stub;
  BrandedStub levelled =
      SetExecutionLevel(stub, project.scope == InstallScope::PerMachine ? "requireAdministrator" : "asInvoker");
  if (!levelled.error.empty()) {
    diagnostics.Add(project.scopeWhere, levelled.error, "Build with the stub that comes with tlvbuild.");
    return std::nullopt;
  }
  return std::move(levelled.stub);
}

// The stub with the project's icon and version record. The stub carries no version record of its own
// (its bytes go to its code), so a project without [branding] gets one with the product's name.
std::optional<tlv::Bytes> BrandedStubFor(const Project& project, tlv::Bytes stub, Diagnostics& diagnostics) {
  BrandingSpec defaults;
  defaults.productName = project.product.fullName;
  defaults.description = defaults.productName + " Setup";
  const BrandingSpec& spec = project.branding ? *project.branding : defaults;
  Branding branding{{}, spec.productName, spec.version, spec.company, spec.description, spec.copyright};
  // An empty icon path reads nothing and leaves branding.icon empty.
  if (!spec.icon.empty() && !ReadBytes(ProjectRelative(project, spec.icon), branding.icon)) {
    diagnostics.Add(spec.where, "the icon " + Quote(spec.icon) + " cannot be read", "Check its path; it is relative to the project file.");
    return std::nullopt;
  }
  BrandedStub branded = BrandStub(stub, branding);
  // Without [branding] the project asked for nothing: a stub that cannot take the record is the
  // writer's to refuse, with its own message.
  if (!project.branding && !branded.error.empty()) return StubForScope(project, std::move(stub), diagnostics);
  if (!branded.error.empty()) {
    diagnostics.Add(spec.where, branded.error, "Change the icon in [branding], or leave it out to keep the stub's own.");
    return std::nullopt;
  }
  // The execution level is set on the already branded stub, so it is the last change to the stub.
  return StubForScope(project, std::move(branded.stub), diagnostics);
}

// Makes one job per file entry, in group order and then entry order; folders carry no data and get
// no job. This order must match JobLocations and the order in which the writer asks for file data.
std::vector<FileJob> MakeJobs(const std::vector<CollectedGroup>& groups) {
  std::vector<FileJob> jobs;
  for (const CollectedGroup& group : groups) {
    for (const CollectedEntry& entry : group.entries) {
      if (entry.kind == tlv::EntryKind::File) jobs.push_back({entry.sourcePath, entry.metadata.size, group.spec->compress});
    }
  }
  return jobs;
}

// The entry without its data: the writer gets that from the queue when it comes to the entry.
tlv::FileTableEntry MakeTableEntry(const CollectedEntry& entry, const FileGroupSpec& spec,
                                   std::optional<std::uint64_t> fixedTime) {
  // Folders need only a name and a depth. For files, the sizes, version and data stay unset here;
  // WriteProgram's preparer fills them in when the writer reaches the entry.
  if (entry.kind == tlv::EntryKind::Folder) return tlv::MakeFolderEntry(entry.name, entry.depth);
  tlv::FileTableEntry file;
  file.kind = tlv::EntryKind::File;
  file.name = entry.name;
  file.depth = entry.depth;
  // The group's attributes, when given, replace every file's own. A fixed time replaces all three
  // file times.
  file.attributes = spec.attributes.value_or(entry.metadata.attributes);
  file.creationTime = fixedTime.value_or(entry.metadata.creationTime);
  file.lastAccessTime = fixedTime.value_or(entry.metadata.lastAccessTime);
  file.lastWriteTime = fixedTime.value_or(entry.metadata.lastWriteTime);
  file.storeMode = tlv::StoreMode::Streamed;
  return file;
}

std::vector<tlv::FileGroup> MakeFileGroups(const std::vector<CollectedGroup>& collected,
                                           std::optional<std::uint64_t> fixedTime) {
  std::vector<tlv::FileGroup> groups;
  for (const CollectedGroup& source : collected) {
    tlv::FileGroup group;
    // Per-group settings are copied from the spec. Entries keep the order of collection, which the
    // job list follows too.
    group.overwriteRule = source.spec->overwrite;
    group.comparisonBasis = source.spec->compare;
    group.shared = source.spec->shared;
    group.component = source.spec->component;
    group.destination = source.spec->destination;
    for (const CollectedEntry& entry : source.entries) {
      group.entries.push_back(MakeTableEntry(entry, *source.spec, fixedTime));
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

// Where each file job's problem is reported: its group's place in the project file.
std::vector<SourcePosition> JobLocations(const std::vector<CollectedGroup>& collected) {
  std::vector<SourcePosition> where;
  for (const CollectedGroup& group : collected) {
    for (const CollectedEntry& entry : group.entries) {
      // Entries are counted exactly as in MakeJobs, so where[i] belongs to jobs[i].
      if (entry.kind == tlv::EntryKind::File) where.push_back(group.spec->where);
    }
  }
  return where;
}

// Everything of a build but the files' data, which is prepared while the program is written.
struct BuildPlan {
  tlv::SetupProgramContents contents;
  std::vector<FileJob> jobs;
  std::vector<SourcePosition> where;  // per job: its group's place in the project file
};

std::optional<BuildPlan> PlanBuild(const Project& project, const BuildOptions& options, Diagnostics& diagnostics) {
  // All four loads run even after an earlier one failed, so a single run reports every problem at
  // once.
  const std::vector<LocalizedText> texts = BuildTextTables(project, diagnostics);
  const SettingsFiles files = LoadSettingsFiles(project, diagnostics);
  const std::vector<CollectedGroup> collected = CollectFiles(project, diagnostics);
  std::optional<tlv::Bytes> stub = LoadStub(project, options, diagnostics);
  // Branding runs only on a stub that loaded.
  if (stub) stub = BrandedStubFor(project, std::move(*stub), diagnostics);
  if (!diagnostics.empty()) return std::nullopt;

  BuildPlan plan;
  plan.jobs = MakeJobs(collected);
  plan.where = JobLocations(collected);
  plan.contents.stub = std::move(*stub);
  // A --file-time given on the command line wins over the project's file_time.
  const auto fixedTime = options.fixedFileTime ? options.fixedFileTime : project.fixedFileTime;
  plan.contents.fileGroups = MakeFileGroups(collected, fixedTime);
  // Example: a 200000-byte stub and two files of 1000 and 500 bytes give 201500.
  std::uint64_t installedBytes = plan.contents.stub.size();  // the uninstaller is a copy of the stub
  for (const FileJob& job : plan.jobs) installedBytes += job.size;
  // The settings are finished before any writing, so a text that cannot be written stops the build
  // before the output is created.
  const tlv::SettingsStreamResult settings = BuildSettingsStream(project, texts, files, installedBytes).Finish();
  if (!settings.ok()) {
    diagnostics.Add({project.file, 0, 0}, "the settings cannot be written: " + settings.error,
                    "Remove the text that causes it.");
    return std::nullopt;
  }
  plan.contents.settingsStream = settings.bytes;
  return plan;
}

// Writes the program into `out` while the files are prepared, a bounded number ahead of the writer;
// false after a diagnostic.
bool WriteProgram(const Project& project, const BuildPlan& plan, const BuildOptions& options,
                  Diagnostics& diagnostics, BuildSummary& summary, tlv::ProgramFile& out) {
  // The queue prepares plan.jobs at the project's compression level and reports progress through
  // options.progress.
  PreparedFileQueue queue(plan.jobs, options.threads, project.compressionLevel, options.progress);
  std::size_t next = 0;
  // The writer calls this once per file entry, in table order. `next` counts those calls, so index
  // is the job of the entry at hand. The preparer fills in the sizes and version and leaves the
  // data to writeStored.
  const tlv::EntryPreparer prepare = [&](tlv::FileTableEntry& entry, std::string& error) {
    const std::size_t index = next++;
    // Take hands out the prepared files in job order.
    std::shared_ptr<PreparedFile> file = queue.Take();
    if (!file->error.empty()) {
      // The problem is reported at the file's group. It is also passed back through error, which
      // makes the writer stop.
      diagnostics.Add(plan.where[index], file->error, "Check the file and build again.");
      error = file->error;
      return false;
    }
    entry.preparedIsZlib = file->compressed;
    entry.uncompressedSize = file->size;
    entry.storedSize = file->storedSize;
    if (file->version) {
      entry.versionMs = file->version->ms;
      entry.versionLs = file->version->ls;
    }
    const FileJob& job = plan.jobs[index];
    // The lambda keeps the prepared file alive through its shared_ptr until the writer copies its
    // data. job refers into plan, which outlives the writing.
    entry.writeStored = [file, &job](const tlv::ByteWriter& write, std::string& problem) {
      return file->WriteStored(job, write, problem);
    };
    return true;
  };
  std::string error;
  tlv::WriteSetupProgramTo(plan.contents, out, prepare, error);
  if (!error.empty()) {
    // A file's own problem is reported already, where its group is.
    if (diagnostics.empty()) {
      diagnostics.Add({project.file, 0, 0}, "the setup program cannot be written: " + error,
                      "Check the stub (--stub) and the files.");
    }
    return false;
  }
  // The summary is filled only after a complete write; programBytes is the size of the output at
  // the end.
  summary.fileCount = plan.jobs.size();
  for (const FileJob& job : plan.jobs) summary.sourceBytes += job.size;
  summary.programBytes = out.Size();
  return true;
}

std::string Quoted(const fs::path& path) { return Quote(path.u8string()); }

// The "w+b" mode creates or truncates the file and opens it for both reading and writing. On
// Windows the path goes through the wide-character call, so names outside the ANSI code page work.
std::FILE* OpenForUpdate(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.wstring().c_str(), L"w+b");
#else
  return std::fopen(path.c_str(), "w+b");
#endif
}

}  // namespace

// Uses the same plan and write as BuildProgramFile, with the bytes held in memory.
std::optional<tlv::Bytes> MakeSetupProgram(const Project& project, const BuildOptions& options,
                                           Diagnostics& diagnostics, BuildSummary& summary) {
  const std::optional<BuildPlan> plan = PlanBuild(project, options, diagnostics);
  tlv::MemoryProgramFile out;
  if (!plan || !WriteProgram(project, *plan, options, diagnostics, summary, out)) return std::nullopt;
  return std::move(out.bytes);
}

std::string DefaultOutputPath(const Project& project) {
  // Example: short name "Foo" gives "Foo-setup.exe" beside the project file. A short name with
  // non-ASCII characters, a slash, or a name Windows refuses falls back to the project file's
  // stem, so "my app.toml" gives "my app-setup.exe".
  if (!project.output.empty()) return (fs::u8path(project.folder) / fs::u8path(project.output)).u8string();
  const fs::path path = fs::u8path(project.file);
  std::string name = project.product.shortName + "-setup.exe";
  const bool usable = IsPlainAscii(name) && name.find('/') == std::string::npos && CheckWindowsFileName(name).empty();
  if (!usable) name = path.stem().u8string() + "-setup.exe";
  return (path.parent_path() / fs::u8path(name)).u8string();
}

std::string BuildProgramFile(const Project& project, const BuildOptions& options, const std::string& path,
                             Diagnostics& diagnostics, BuildSummary& summary) {
  // The plan is made first, so a project with problems never creates the temporary file.
  const std::optional<BuildPlan> plan = PlanBuild(project, options, diagnostics);
  if (!plan) return "";
  const fs::path target = fs::u8path(path);
  const fs::path temporary = fs::u8path(path + ".part");
  std::FILE* file = OpenForUpdate(temporary);
  if (!file) {
    // errno is saved at once, since the filesystem calls below may change it.
    const int reason = errno;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    // A missing folder gets its own message instead of the system's.
    if (!fs::is_directory(folder, error)) {
      return "cannot create " + Quote(path) + ": the folder " + Quoted(folder) + " does not exist";
    }
    return "cannot create " + Quote(path) + ": " + std::strerror(reason);
  }
  tlv::StdioProgramFile out(file);
  const bool built = WriteProgram(project, *plan, options, diagnostics, summary, out);
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  // Either failure removes the temporary file and leaves any earlier program at path untouched. A
  // failed write returns "" because its problem is already in diagnostics; a failed close points
  // at the disk.
  if (!built || !closed) {
    fs::remove(temporary, error);
    return built ? "cannot write " + Quoted(temporary) + " (is the disk full?)" : "";
  }
  // Adds execute permission for owner, group and others; a failure here is ignored.
  fs::permissions(temporary, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, error);
  // Only now, after the file was fully written and closed, does the rename replace an existing
  // program at path.
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    return "cannot replace " + Quote(path) + ": " + error.message();
  }
  return "";
}

}  // namespace tlvbuild
