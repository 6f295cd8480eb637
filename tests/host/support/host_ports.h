// The host stand-ins for what the stub gets from Windows: memory, characters, file reads, message boxes
// and the registry. Message boxes are recorded for the tests to inspect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RecordedBox {
  std::string caption;
  std::string text;
  uint32_t style;
};

// An in-memory file that ReadFileAt and GetFileSize64 serve when its address is used as the handle.
struct MemoryFile {
  MemoryFile(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
  const uint8_t* data;
  size_t size;
  bool fail_size = false;     // GetFileSize64 fails
  int fail_read_number = 0;   // when non-zero, that read (counting from 1) fails
  int reads = 0;              // reads served so far
  std::vector<uint32_t> read_sizes;  // sizes asked for, in order
};

std::vector<RecordedBox>& RecordedBoxes();

// Stand-ins for what the settings loader asks of Windows. The registry holds only the string values
// set here; the user's language is 9 until set; the fonts Tahoma, MS Sans Serif and Arial are
// installed; a bitmap is made from any bytes that start with "BM" and must be deleted again.
void SetFakeRegistryString(uint32_t root, const std::string& key, const std::string& value_name,
                           const std::string& data);
void ClearFakeRegistry();
// The file system as PathExists, GetFreeSpace and CheckAccess see it. Only the paths given exist
// (compared without regard to case, a trailing separator ignored); a test of any other fails with
// missing_error. Every drive has free_bytes free; the roots asked about are recorded. Access checks
// report `granted` and are recorded. ResetFakeFileSystem: nothing exists, nothing is free, all access.
void SetFakeExistingPaths(const std::vector<std::string>& paths, uint32_t missing_error = 3);
void SetFakeFreeSpace(uint64_t free_bytes);
void SetFakeAccessGranted(bool granted);
void ResetFakeFileSystem();
struct RecordedAccessCheck {
  std::string object;
  uint32_t desired_access;
};
std::vector<RecordedAccessCheck>& RecordedAccessChecks();
std::vector<std::string>& RecordedFreeSpaceRoots();

// Puts every global of the program back to its state at process start (shallow: nothing is freed).
void ResetProgramState();
void SetUserLanguage(uint16_t id);
