#include "hostprogram/common/TemporaryFiles.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#endif

namespace hostprogram {

namespace {

namespace fs = std::filesystem;

// Recursive, as what runs under the lock lists and drops paths itself.
std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

std::vector<fs::path>& Listed() {
  static std::vector<fs::path> listed;
  return listed;
}

#ifndef _WIN32
// The listed paths spelled out for a crash, written under the lock and read
// without it: a slot's name is whole before the slot is marked used.
struct Spelled {
  std::atomic<bool> used{false};
  char name[4096];
};
Spelled spelled[16];

constexpr int kCrashes[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction before[sizeof kCrashes / sizeof kCrashes[0]];

void Spell(const fs::path& path) {
  const std::string& name = path.native();
  for (Spelled& slot : spelled) {
    if (name.size() >= sizeof slot.name) return;
    if (slot.used.load(std::memory_order_relaxed)) continue;
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.used.store(true, std::memory_order_release);
    return;
  }
}

void Unspell(const fs::path& path) {
  for (Spelled& slot : spelled) {
    if (slot.used.load(std::memory_order_relaxed) && path.native() == slot.name) {
      slot.used.store(false, std::memory_order_release);
    }
  }
}

// Unlinks the spelled files, puts back what the signal did before, and lets
// it do that: a fault comes again as the handler returns, a sent signal is
// sent again.
extern "C" void OnCrash(int signal, siginfo_t* info, void*) {
  for (const Spelled& slot : spelled) {
    if (slot.used.load(std::memory_order_acquire)) unlink(slot.name);
  }
  for (size_t i = 0; i < sizeof kCrashes / sizeof kCrashes[0]; ++i) {
    if (kCrashes[i] == signal) sigaction(signal, &before[i], nullptr);
  }
  if (info->si_code <= 0) raise(signal);
}
#else
void Spell(const fs::path&) {}
void Unspell(const fs::path&) {}
#endif

void Unlist(const fs::path& path) {
  auto& listed = Listed();
  const auto found = std::find(listed.begin(), listed.end(), path);
  if (found == listed.end()) return;
  listed.erase(found);
  Unspell(path);
}

}  // namespace

void TemporaryFiles::Make(const fs::path& path, const std::function<void()>& make) {
  const std::lock_guard<std::recursive_mutex> guard(Lock());
  Listed().push_back(path);
  Spell(path);
  try {
    make();
  } catch (...) {
    Unlist(path);
    throw;
  }
}

void TemporaryFiles::Drop(const fs::path& path) {
  const std::lock_guard<std::recursive_mutex> guard(Lock());
  Unlist(path);
}

void TemporaryFiles::Hold(const std::function<void()>& work) {
  const std::lock_guard<std::recursive_mutex> guard(Lock());
  work();
}

void TemporaryFiles::RemoveAll() {
  Lock().lock();
  for (const fs::path& path : Listed()) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  Listed().clear();
}

#ifndef _WIN32
void TemporaryFiles::RemoveOnCrash() {
  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO;
  sigemptyset(&crash.sa_mask);
  for (size_t i = 0; i < sizeof kCrashes / sizeof kCrashes[0]; ++i) {
    sigaction(kCrashes[i], &crash, &before[i]);
  }
}
#endif

}  // namespace hostprogram
