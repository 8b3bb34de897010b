// Programs started by tests: fork and exec with extra environment, output to
// a log file or a pipe, and a bounded wait.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace child_process {

// In the child: becomes args[0] (looked up in PATH when it names no folder).
[[noreturn]] inline void Exec(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// Starts args[0] with args, the environment plus env ("NAME=value"), its
// output and errors into log (nothing kept by default); the child's pid.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                   const std::string& log = "/dev/null") {
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    FILE* f = fopen(log.c_str(), "w");
    if (f) {
      dup2(fileno(f), 1);
      dup2(fileno(f), 2);
    }
    Exec(args);
  }
  return pid;
}

struct Piped {
  pid_t pid = -1;
  int out = -1;  // the reading end of the child's output
};

// Starts args[0] with its output into a pipe for the test to read and its
// errors into errors (the test's own when empty); with diesWithTest it is
// ended when the thread that started it ends. Both -1 when it failed.
inline Piped SpawnPiped(const std::vector<std::string>& args, const std::string& errors = "",
                        bool diesWithTest = false) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    if (diesWithTest) prctl(PR_SET_PDEATHSIG, SIGTERM);
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    if (!errors.empty()) {
      const int e = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (e >= 0) dup2(e, 2);
    }
    Exec(args);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// Waits for pid until the deadline, then kills it: its exit status, or -1
// when it was killed or ended by a signal.
inline int WaitFor(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

}  // namespace child_process
