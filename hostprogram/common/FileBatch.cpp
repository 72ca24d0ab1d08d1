/*
 * Queues finished temporary files and moves them to their targets on Commit. Writers reach the
 * living batch through a static pointer that the constructor sets and the destructor clears.
 * Commit takes files off the front one at a time, so after a failure the queue holds just those
 * not yet in place, and the destructor deletes their temporaries.
 */
#include "hostprogram/common/FileBatch.h"

#include <algorithm>
#include <system_error>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/common/WholeFile.h"

namespace hostprogram {

namespace {

namespace fs = std::filesystem;

FileBatch* current = nullptr;

}  // namespace

FileBatch::FileBatch() { current = this; }

FileBatch::~FileBatch() {
  RemoveAll();
  if (current == this) current = nullptr;
}

FileBatch* FileBatch::Current() { return current; }

void FileBatch::Add(std::string path, fs::path temporary, fs::path target, bool copied) {
  files_.push_back({std::move(path), std::move(temporary), std::move(target), copied});
}

void FileBatch::Commit() {
  // Being stable, this keeps the order of adding within each group. A copy that fails throws
  // before any rename has replaced a target.
  std::stable_partition(files_.begin(), files_.end(),
                        [](const Pending& file) { return file.copied; });
  while (!files_.empty()) {
    PutInPlace(files_.front());
    // Erased only after success, so a file that threw stays queued for RemoveAll.
    files_.erase(files_.begin());
  }
}

std::vector<std::string> FileBatch::Names() const {
  std::vector<std::string> names;
  for (const Pending& file : files_) names.push_back(file.path);
  return names;
}

void FileBatch::PutInPlace(const Pending& file) {
  std::error_code error;
  if (file.copied) {
    const std::string bytes = ScratchFolder::Read(file.temporary);
    // The bytes are in memory by now, so the temporary can go before a write that may throw.
    fs::remove(file.temporary, error);
    WholeFile::WriteInto(file.path, file.target, bytes);
    return;
  }
  fs::rename(file.temporary, file.target, error);
  if (error) throw ProgramError(file.path, "cannot be written: " + error.message());
}

void FileBatch::RemoveAll() {
  for (const Pending& file : files_) {
    std::error_code ignored;
    fs::remove(file.temporary, ignored);
  }
  files_.clear();
}

}  // namespace hostprogram
