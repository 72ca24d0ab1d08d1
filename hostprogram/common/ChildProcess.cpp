#include "hostprogram/common/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

#include "hostprogram/common/Interrupts.h"
#include "hostprogram/common/ProgramError.h"

extern char** environ;

namespace hostprogram {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<pid_t>& Running() {
  static std::vector<pid_t> running;
  return running;
}

// Waits until the helper has ended, leaving it to be reaped, so that its
// process id stays its own until it is off the list.
void AwaitEnd(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

// The spawn settings: output and errors into log, no signal blocked, and
// the interrupts and a broken pipe at their defaults.
class Settings {
 public:
  explicit Settings(const std::filesystem::path& log) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  ~Settings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }

  pid_t Start(const std::vector<std::string>& command) const {
    std::vector<char*> arguments;
    for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t pid = 0;
    const int error =
        posix_spawnp(&pid, arguments[0], &actions_, &attributes_, arguments.data(), environ);
    if (error != 0) {
      throw ProgramError(command.front(),
                         "cannot be started: " + std::generic_category().message(error));
    }
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

// The helper is started and reaped under the list's lock, so that an
// interrupt finds every helper that runs listed, and never a process id
// that has gone to another process.
int ChildProcess::Run(const std::vector<std::string>& command, const std::filesystem::path& log) {
  const Settings settings(log);
  pid_t pid = 0;
  {
    const std::lock_guard<std::mutex> guard(Lock());
    pid = settings.Start(command);
    Running().push_back(pid);
  }
  AwaitEnd(pid);
  int status = 0;
  {
    const std::lock_guard<std::mutex> guard(Lock());
    auto& running = Running();
    running.erase(std::find(running.begin(), running.end(), pid));
    waitpid(pid, &status, 0);
  }
  if (WIFSIGNALED(status) && Interrupts::IsInterrupt(WTERMSIG(status))) {
    Interrupts::Stop(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A helper writes only into the run's scratch folders, which go with the
// rest of the run's temporary files: it is ended at once.
void ChildProcess::EndAll() {
  Lock().lock();
  for (const pid_t pid : Running()) {
    kill(pid, SIGKILL);
    AwaitEnd(pid);
  }
}

}  // namespace hostprogram
