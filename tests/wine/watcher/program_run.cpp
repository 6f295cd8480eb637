/*
 * Starts the program under test suspended, in its own folder, and with a restricted token when
 * asked. It then puts the process in a job whose closing kills every member, and only after that
 * lets it run. HaveAllEnded and KillAll later work on the process handle and job handle that
 * StartProgram leaves in StartedProgram; none of the functions here close those two handles.
 */
#include "program_run.h"

#include "command_line.h"

namespace {

// The folder of PROGRAM when it is given with a path, as a user starting it from a folder window gets.
std::wstring FindProgramFolder(const std::wstring& program) {
  // A bare name gives an empty folder, so the child gets the watcher's current directory. Example:
  // "C:\\x\\setup.exe" gives "C:\\x\\", while "setup.exe" gives "".
  if (program.find_first_of(L"\\/") == std::wstring::npos) return std::wstring();
  wchar_t full[MAX_PATH];
  wchar_t* name = nullptr;
  DWORD length = GetFullPathNameW(program.c_str(), MAX_PATH, full, &name);
  // A length of MAX_PATH or more means the buffer was too small. A null `name` means the path ends
  // in a separator. `name - full` is the length of the prefix, trailing separator included.
  if (length == 0 || length >= MAX_PATH || name == nullptr) return std::wstring();
  return std::wstring(full, name - full);
}

HANDLE CreateKillOnCloseJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  // With this limit, closing the last handle to the job terminates every process still in it.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
  return job;
}

// This process's token with the Administrators group for denying only: what the administrator check of
// a program started with it finds is a standard user. Null when the system refuses.
HANDLE CreateLimitedToken() {
  HANDLE own = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own)) return nullptr;
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  HANDLE limited = nullptr;
  // Two subauthorities, the built-in domain and the administrators alias, make the
  // BUILTIN\Administrators SID. CreateRestrictedToken then marks it deny-only.
  if (AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                               0, 0, &administrators)) {
    SID_AND_ATTRIBUTES disabled = {administrators, 0};
    if (!CreateRestrictedToken(own, 0, 1, &disabled, 0, nullptr, 0, nullptr, &limited)) limited = nullptr;
    FreeSid(administrators);
  }
  CloseHandle(own);
  return limited;
}

}  // namespace

// Started suspended and put in a job before it runs, so that every process it starts is followed too.
bool StartProgram(const std::vector<std::wstring>& command, bool limited, StartedProgram* started,
                  std::wstring* error) {
  std::wstring command_line = BuildCommandLine(command);
  std::wstring folder = FindProgramFolder(command[0]);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  HANDLE token = limited ? CreateLimitedToken() : nullptr;
  // Fails outright instead of quietly running the program with full rights.
  if (limited && token == nullptr) {
    *error = L"cannot make a token without administrator rights: error " + std::to_wstring(GetLastError());
    return false;
  }
  // No application name is passed, so the program is found from the first token of the command
  // line by the usual search.
  const BOOL created = token ? CreateProcessAsUserW(token, nullptr, &command_line[0], nullptr, nullptr, FALSE,
                                                    CREATE_SUSPENDED, nullptr, folder.empty() ? nullptr : folder.c_str(),
                                                    &startup, &process)
                             : CreateProcessW(nullptr, &command_line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                              nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &process);
  if (token) CloseHandle(token);
  if (!created) {
    *error = L"cannot start '" + command[0] + L"': error " + std::to_wstring(GetLastError());
    return false;
  }
  started->process = process.hProcess;
  started->job = CreateKillOnCloseJob();
  // The assignment happens while the process is still suspended, so every process it later creates
  // is in the job too. If assignment fails, the job is dropped and only the process itself is
  // followed.
  if (started->job != nullptr && !AssignProcessToJobObject(started->job, process.hProcess)) {
    CloseHandle(started->job);
    started->job = nullptr;
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  return true;
}

// A zero timeout checks the state without blocking.
bool HasEnded(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

bool HaveAllEnded(const StartedProgram& started, int open_boxes) {
  if (!HasEnded(started.process)) return false;
  if (started.job == nullptr) return open_boxes == 0;
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
  if (!QueryInformationJobObject(started.job, JobObjectBasicAccountingInformation, &accounting,
                                 sizeof(accounting), nullptr)) {
    return open_boxes == 0;
  }
  // ActiveProcesses counts every process still in the job, descendants included.
  return accounting.ActiveProcesses == 0;
}

void KillAll(const StartedProgram& started) {
  if (started.job != nullptr) TerminateJobObject(started.job, 1);
  TerminateProcess(started.process, 1);
  // A bounded wait, so a process that will not die cannot stall the caller forever.
  WaitForSingleObject(started.process, 5000);
}

