// A program for the launch tests. "launch_helper OUTPUT [MILLISECONDS]" waits, then writes its command
// line, current folder and start-up show command to OUTPUT. Without arguments it writes to
// tlv_opened.txt in the temporary folder.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  char output[MAX_PATH];
  if (argc > 1) {
    lstrcpynA(output, argv[1], MAX_PATH);
  } else {
    GetTempPathA(MAX_PATH, output);
    lstrcatA(output, "tlv_opened.txt");
  }
  Sleep(argc > 2 ? (DWORD)atoi(argv[2]) : 500);
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(MAX_PATH, folder);
  STARTUPINFOA startup = {};
  GetStartupInfoA(&startup);
  char temp[MAX_PATH + 8];
  wsprintfA(temp, "%s.part", output);
  FILE* file = fopen(temp, "wb");
  if (!file) return 1;
  fprintf(file, "%s\n%s\n%d\n", GetCommandLineA(), folder,
          (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1);
  fclose(file);
  // Appears complete or not at all, so a test that polls for it never reads half of it.
  MoveFileA(temp, output);
  return 0;
}
