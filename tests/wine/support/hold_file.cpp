// Holds files open the way a running program holds its own files, for the tests of files in use.
// "hold_file PATH..." opens every PATH without write or delete sharing, creates FIRST_PATH.held, and keeps
// the files open until the test removes FIRST_PATH.held (or 60 seconds pass).
#include <windows.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  for (int i = 1; i < argc; ++i) {
    HANDLE file = CreateFileA(argv[i], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;  // the process's end closes the others
  }
  char marker[MAX_PATH + 8];
  wsprintfA(marker, "%s.held", argv[1]);
  HANDLE held = CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(held);
  for (int waited = 0; waited < 60000 && GetFileAttributesA(marker) != INVALID_FILE_ATTRIBUTES; waited += 20) {
    Sleep(20);
  }
  return 0;
}
