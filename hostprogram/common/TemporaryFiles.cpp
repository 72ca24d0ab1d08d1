#include "hostprogram/common/TemporaryFiles.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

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

void Unlist(const fs::path& path) {
  auto& listed = Listed();
  const auto found = std::find(listed.begin(), listed.end(), path);
  if (found != listed.end()) listed.erase(found);
}

}  // namespace

void TemporaryFiles::Make(const fs::path& path, const std::function<void()>& make) {
  const std::lock_guard<std::recursive_mutex> guard(Lock());
  Listed().push_back(path);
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

}  // namespace hostprogram
