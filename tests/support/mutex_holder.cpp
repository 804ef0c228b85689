/*
 * Starts the hold_named_mutex tool as a child process whose standard output is a pipe, and blocks
 * until the child prints "held" or closes the pipe; started_ records which of the two happened. On
 * Windows the test's prefix and the name are joined into one argument. On Linux the directory and
 * the name go as separate arguments, and a second constructor adds the machine-wide placement and
 * a user id. Kill ends the child abruptly and waits for it, and the destructor calls Kill.
 */
#include "tests/support/mutex_holder.h"

#include "tests/support/isolated_mutexes.h"

#ifdef _WIN32

#include <windows.h>

namespace testing_support {

MutexHolder::MutexHolder(const std::string& name) {
  // The Windows tool takes a single NAME, so the prefix and the name are passed joined.
  Start({ProcessMutexDirectory() + name});
}

void MutexHolder::Start(std::vector<std::string> arguments) {
  // The holder's standard output is the write end of a pipe; only that end is inherited.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  // When no pipe can be made, process_ stays null and started_ stays false, so Kill and the
  // destructor do nothing.
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  // The tool path and each argument are put in double quotes, so spaces in them survive cmd's
  // splitting.
  std::string commandLine = "\"" HOLD_NAMED_MUTEX_TOOL "\"";
  for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // Inheriting handles (TRUE) is what gives the child writeEnd as its standard output.
  const BOOL created = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // The parent closes its own copy of the write end, so that a holder that exits without writing
  // makes ReadFile report the end of the pipe instead of blocking.
  CloseHandle(writeEnd);
  if (!created) {
    CloseHandle(readEnd);
    return;
  }
  CloseHandle(process.hThread);
  process_ = process.hProcess;

  // "held" and the line break (the C runtime writes it as CR LF), or the end of the pipe when
  // the holder gave up.
  std::string line;
  char c = 0;
  DWORD got = 0;
  // The pipe is read one byte at a time, up to the first '\n', and at most 16 characters are kept.
  // For example "held\r\n" leaves line == "held" and c == '\n', so started_ becomes true.
  while (line.size() < 16 && ReadFile(readEnd, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
    if (c != '\r') line += c;
  }
  CloseHandle(readEnd);
  started_ = c == '\n' && line == "held";
}

MutexHolder::~MutexHolder() {
  Kill();
}

void MutexHolder::Kill() {
  if (process_ == nullptr) return;
  TerminateProcess(process_, 1);
  // Waits until the process is really gone, so the mutex it held is abandoned before Kill returns.
  WaitForSingleObject(process_, INFINITE);
  CloseHandle(process_);
  process_ = nullptr;
}

}  // namespace testing_support

#else

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace testing_support {

MutexHolder::MutexHolder(const std::string& name) {
  // The Linux tool takes DIRECTORY and NAME as two arguments.
  Start({ProcessMutexDirectory(), name});
}

MutexHolder::MutexHolder(const std::string& directory, const std::string& name, int uid) {
  std::vector<std::string> arguments = {directory, name, "--machine"};
  // A negative uid leaves out --user, so the holder runs as this process's user.
  if (uid >= 0) {
    arguments.push_back("--user");
    arguments.push_back(std::to_string(uid));
  }
  Start(std::move(arguments));
}

void MutexHolder::Start(std::vector<std::string> arguments) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the pipe's write end and the read end is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string tool = HOLD_NAMED_MUTEX_TOOL;
  // argv points into tool and arguments, which do not change before posix_spawn returns.
  std::vector<char*> argv = {tool.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closing the parent's write end lets read() see end of file once the child exits.
  close(pipeFds[1]);
  if (spawned != 0) {
    // pid_ is reset after a failed spawn, so Kill skips it.
    pid_ = -1;
    close(pipeFds[0]);
    return;
  }
  char line[8] = {};
  size_t got = 0;
  // Short reads are continued until five bytes arrive; on end of file or an error the loop stops
  // with fewer.
  while (got < 5) {
    const ssize_t n = read(pipeFds[0], line + got, 5 - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(pipeFds[0]);
  started_ = got == 5 && std::memcmp(line, "held\n", 5) == 0;
}

MutexHolder::~MutexHolder() {
  Kill();
}

void MutexHolder::Kill() {
  // pid_ is -1 before a start and after a kill, so a second Kill, or the destructor after Kill,
  // does nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Reaping the child leaves no zombie behind, and its lock is released before Kill returns.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace testing_support

#endif
