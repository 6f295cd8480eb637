// How fast tlvbuild turns files into a setup program: MB of source files
// per second for many small files and for a few large ones, on one thread
// and on all cores. Run it through bench/builder_bench.sh, which builds it
// optimized and without sanitizers.
//
//   builder_bench [WORK_FOLDER]
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "package_build.h"
#include "project_file.h"

namespace {

namespace fs = std::filesystem;

// Text-like data that compresses about as well as program files and
// documents do (roughly 3:1), with a share of incompressible bytes.
std::string MakeContent(std::mt19937& random, std::size_t size) {
  static const char* const words[] = {"setup", "install", "window", "folder", "registry", "program",
                                      "file", "version", "the", "of", "and", "a", "to", "with"};
  std::string text;
  text.reserve(size);
  while (text.size() < size) {
    if (random() % 8 == 0) {
      for (int i = 0; i < 24; ++i) text += static_cast<char>(random());
    } else {
      text += words[random() % (sizeof words / sizeof *words)];
      text += random() % 10 == 0 ? '\n' : ' ';
    }
  }
  text.resize(size);
  return text;
}

void WriteFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

void MakePayloads(const fs::path& work) {
  std::mt19937 random(2024);
  for (int i = 0; i < 3000; ++i) {
    const std::size_t size = 1024 + random() % (15 * 1024);
    WriteFile(work / "small" / "files" / ("dir" + std::to_string(i % 40)) / ("file" + std::to_string(i) + ".txt"),
              MakeContent(random, size));
  }
  for (int i = 0; i < 4; ++i) {
    WriteFile(work / "large" / "files" / ("part" + std::to_string(i) + ".bin"), MakeContent(random, 24u << 20));
  }
  for (const char* name : {"small", "large"}) {
    std::ofstream(work / name / "project.toml")
        << "name = \"Bench\"\nshort_name = \"Bench\"\ninstall_path = 'C:\\Bench'\n[[files]]\nsource = \"files\"\n";
  }
}

struct Measurement {
  double seconds = 0;
  double cpuSeconds = 0;  // all threads together: shows the parallel work even on a busy machine
  tlvbuild::BuildSummary summary;
};

Measurement Measure(const fs::path& project, unsigned threads, int level) {
  tlvbuild::Diagnostics diagnostics;
  auto parsed = tlvbuild::ReadProjectFile(project.u8string(), diagnostics);
  Measurement measurement;
  if (!parsed) {
    std::fputs(diagnostics.Format().c_str(), stderr);
    return measurement;
  }
  parsed->compressionLevel = level;
  tlvbuild::BuildOptions options;
  options.threads = threads;
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  auto program = tlvbuild::MakeSetupProgram(*parsed, options, diagnostics, measurement.summary);
  measurement.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measurement.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  if (!program) std::fputs(diagnostics.Format().c_str(), stderr);
  return measurement;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "tlvbuild-bench";
  if (!fs::exists(work / "large" / "project.toml")) MakePayloads(work);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::printf("%-24s %-12s %8s %10s %10s %9s %9s %8s\n", "payload", "compression", "threads", "source MB",
              "setup MB", "seconds", "cpu s", "MB/s");
  const std::pair<const char*, int> levels[] = {{"best", 9}, {"normal", 6}};
  for (const char* name : {"small", "large"}) {
    Measure(work / name / "project.toml", cores, 1);  // warm the file cache
    for (const auto& [levelName, level] : levels) {
      for (unsigned threads : {1u, cores}) {
        // Best of three: other work on the machine only ever makes a run slower.
        Measurement m = Measure(work / name / "project.toml", threads, level);
        for (int run = 0; run < 2; ++run) {
          const Measurement again = Measure(work / name / "project.toml", threads, level);
          if (again.seconds < m.seconds) m = again;
        }
        const double source = static_cast<double>(m.summary.sourceBytes) / 1e6;
        std::printf("%-24s %-12s %8u %10.1f %10.1f %9.2f %9.2f %8.1f\n",
                    std::string(name) == "small" ? "3000 files of 1-16 KB" : "4 files of 24 MiB", levelName, threads,
                    source, static_cast<double>(m.summary.programBytes) / 1e6, m.seconds, m.cpuSeconds,
                    source / m.seconds);
      }
    }
  }
  return 0;
}
