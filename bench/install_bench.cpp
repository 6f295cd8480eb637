// Installs two payloads silently under Wine and prints how fast the stub writes them: many small files,
// and a few large ones (half compressed, half stored). Each run gets a fresh prefix; the time of a run
// that installs nothing is subtracted, so that Wine's own start-up is not counted.
//
//   bench/install_bench.sh [SMALL_FILES] [LARGE_FILES] [LARGE_MB]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "host_files.h"
#include "package_writer.h"
#include "setup_fixtures.h"
#include "wine_session.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Payload {
  const char* name;
  tlv::SetupProgramContents contents;
  size_t files = 0;
  size_t bytes = 0;
};

// Text-like bytes that compress about as well as program files do.
tlv::Bytes MakeData(std::mt19937& random, size_t size, bool compressible) {
  tlv::Bytes data(size);
  for (size_t i = 0; i < size; ++i) {
    data[i] = compressible ? (uint8_t)("abcdefgh \n"[random() % 10]) : (uint8_t)random();
  }
  return data;
}

Payload MakePayload(const char* name) {
  Payload payload{name, tlv_e2e::ContentsWithStub()};
  tlv::SettingsStream settings = tlv_e2e::ProductSettings("Bench", "Bench 1.0");
  settings.AddVariable("%InstallPath%", "C:\\Bench");
  payload.contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  return payload;
}

void AddFile(Payload& payload, tlv::FileGroup& group, const std::string& name, uint32_t depth, tlv::Bytes data,
             tlv::StoreMode mode) {
  payload.files += 1;
  payload.bytes += data.size();
  group.entries.push_back(tlv::MakeFileEntry(name, depth, std::move(data), mode));
}

Payload SmallFiles(size_t count) {
  std::mt19937 random(1);
  Payload payload = MakePayload("small files");
  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  for (size_t i = 0; i < count; ++i) {
    if (i % 100 == 0) group.entries.push_back(tlv::MakeFolderEntry("folder" + std::to_string(i / 100), 0));
    size_t size = 1024 + random() % 7168;
    AddFile(payload, group, "file" + std::to_string(i) + ".txt", 1, MakeData(random, size, i % 2 == 0),
            tlv::StoreMode::Auto);
  }
  payload.contents.fileGroups.push_back(group);
  return payload;
}

Payload LargeFiles(size_t count, size_t megabytes) {
  std::mt19937 random(2);
  Payload payload = MakePayload("large files");
  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  for (size_t i = 0; i < count; ++i) {
    bool compressible = i % 2 == 0;
    AddFile(payload, group, "large" + std::to_string(i) + ".bin", 0,
            MakeData(random, megabytes << 20, compressible),
            compressible ? tlv::StoreMode::Compressed : tlv::StoreMode::Raw);
  }
  payload.contents.fileGroups.push_back(group);
  return payload;
}

// Seconds the silent run took, or a negative number when it did not install cleanly.
double TimeInstall(const Payload& payload) {
  tlv::SetupProgramResult setup = tlv::WriteSetupProgram(payload.contents);
  if (!setup.ok()) {
    std::fprintf(stderr, "%s: %s\n", payload.name, setup.error.c_str());
    return -1;
  }
  tlv_e2e::WineSession session;
  std::string program = session.DriveC() + "/setup.exe";
  tlv_e2e::WriteHostFile(program, setup.bytes);
  session.Run(program, {"s"});  // warms the server and the page cache; the timed run writes over it
  Clock::time_point start = Clock::now();
  tlv_e2e::WatchResult result = session.Run(program, {"s"}, {}, std::chrono::minutes(10));
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (!result.exit_code || !result.boxes.empty()) {
    std::fprintf(stderr, "%s: the installation did not finish cleanly\n", payload.name);
    return -1;
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  size_t small = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000;
  size_t large = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 4;
  size_t megabytes = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 32;
  double baseline = TimeInstall(MakePayload("nothing"));
  if (baseline < 0) return 1;
  std::printf("a run that installs nothing: %.2f s (subtracted below)\n", baseline);
  for (const Payload& payload : {SmallFiles(small), LargeFiles(large, megabytes)}) {
    double seconds = TimeInstall(payload);
    if (seconds < 0) return 1;
    double net = seconds - baseline > 0.001 ? seconds - baseline : 0.001;
    std::printf("%-12s %6zu files %8.1f MB  %6.2f s  %8.0f files/s  %7.1f MB/s\n", payload.name, payload.files,
                payload.bytes / 1e6, net, payload.files / net, payload.bytes / 1e6 / net);
  }
  return 0;
}
