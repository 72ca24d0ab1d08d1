#include "hostprogram/common/Interrupts.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "hostprogram/common/TemporaryFiles.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>

#include "hostprogram/common/ChildProcess.h"
#endif

namespace hostprogram {

namespace {

std::atomic<bool> catching{false};
std::atomic<bool> onTerminal{false};

// Taken by the thread that ends the run, and never given back.
std::mutex& Ending() {
  static std::mutex ending;
  return ending;
}

// The program's one form of error, on standard error as it is, past any
// buffer; on a terminal the progress line is cleared first.
void SayInterrupted() {
  const std::string text = std::string(onTerminal ? "\r\x1b[K" : "") + "error: interrupted\n";
#ifdef _WIN32
  _write(2, text.data(), static_cast<unsigned>(text.size()));
#else
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
#endif
}

#ifdef _WIN32
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  Interrupts::Stop(SIGINT);
}

void TakeInterrupts() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }
#else
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The interrupts that the program was not started ignoring, into taken;
// whether there are any.
bool Taken(sigset_t& taken) {
  sigemptyset(&taken);
  bool any = false;
  for (const int signal : kInterrupts) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    if (action.sa_handler == SIG_IGN) continue;
    sigaddset(&taken, signal);
    any = true;
  }
  return any;
}

void TakeInterrupts() {
  TemporaryFiles::RemoveOnCrash();
  sigset_t taken;
  if (!Taken(taken)) return;
  pthread_sigmask(SIG_BLOCK, &taken, nullptr);
  std::thread([taken] {
    int signal = 0;
    while (sigwait(&taken, &signal) != 0) {
    }
    Interrupts::Stop(signal);
  }).detach();
}
#endif

}  // namespace

bool Interrupts::IsInterrupt(int signal) {
#ifdef _WIN32
  return signal == SIGINT;
#else
  return signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
#endif
}

void Interrupts::Catch(bool terminal) {
  onTerminal = terminal;
  catching = true;
  TakeInterrupts();
}

void Interrupts::Stop(int signal) {
  if (!catching) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  Ending().lock();
#ifndef _WIN32
  ChildProcess::EndAll();
#endif
  TemporaryFiles::RemoveAll();
  SayInterrupted();
  std::_Exit(128 + signal);
}

void Interrupts::Exit(int status) {
  Ending().lock();
  std::_Exit(status);
}

}  // namespace hostprogram
