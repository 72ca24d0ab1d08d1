/*
 * Runs commands as child processes, several at a time, and tells how each ended. RunAll starts
 * worker threads that draw command indices from a shared counter; for each index Run spawns the
 * process with its streams redirected, and Wait polls it until it ends or its time is up. Outcomes
 * are stored by command index, so their order does not depend on which process ends first.
 */
#include "hostprogram/musicxml/testing/ProgramRuns.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace hostprogram {

namespace {

// This process's environment with the command's settings over it.
std::vector<std::string> EnvironmentOf(const ProgramRuns::Command& command) {
  std::vector<std::string> settings = command.environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    // The name keeps its "=", so a setting of PATH does not hide a variable whose name merely
    // begins with PATH.
    const std::string name = setting.substr(0, setting.find('=') + 1);
    const bool overridden = std::any_of(settings.begin(), settings.end(), [&](const auto& s) {
      return s.compare(0, name.size(), name) == 0;
    });
    if (!overridden) settings.push_back(setting);
  }
  return settings;
}

// The pointers borrow the words' own buffers, so words must stay alive and unchanged while they
// are used. The null at the end marks the end of the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (auto& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string ProgramRuns::Outcome::Text() const {
  if (!started) return "not started";
  // Tested before the signal, because Wait leaves signal and exitStatus at their defaults after a
  // timeout.
  if (timedOut) return "no end within its time";
  if (signal != 0) return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit status " + std::to_string(exitStatus);
}

std::vector<ProgramRuns::Outcome> ProgramRuns::RunAll(const std::vector<Command>& commands,
                                                      std::chrono::seconds limit) {
  // Sized before the threads start, so each writes to its own element without a lock.
  std::vector<Outcome> outcomes(commands.size());
  std::atomic<size_t> next = 0;
  const auto work = [&] {
    for (size_t i = next++; i < commands.size(); i = next++) outcomes[i] = Run(commands[i], limit);
  };
  // hardware_concurrency may return 0, which becomes one worker; 64 cores give 16.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::min(workers, commands.size()); ++i) threads.emplace_back(work);
  // The threads use this function's locals by reference, so they must end before it returns.
  for (auto& thread : threads) thread.join();
  return outcomes;
}

std::filesystem::path ProgramRuns::OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path == nullptr ? "" : path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const auto candidate = std::filesystem::path(directory) / program;
    if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

ProgramRuns::Outcome ProgramRuns::Run(const Command& command, std::chrono::seconds limit) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order added: standard error must be duplicated after standard output
  // points to the log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<std::string> arguments = command.arguments;
  std::vector<std::string> environment = EnvironmentOf(command);
  pid_t process = 0;
  const int failed = posix_spawnp(&process, arguments.front().c_str(), &actions, nullptr,
                                  Pointers(arguments).data(), Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  // A default Outcome has started false, which Text gives as "not started".
  if (failed != 0) return {};
  return Wait(process, limit);
}

ProgramRuns::Outcome ProgramRuns::Wait(int process, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  Outcome outcome;
  outcome.started = true;
  int status = 0;
  while (waitpid(process, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(process, SIGKILL);
      // Collects the killed process, which would otherwise stay behind as a zombie.
      waitpid(process, &status, 0);
      outcome.timedOut = true;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

}  // namespace hostprogram
