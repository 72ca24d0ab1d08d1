#include "hostprogram/common/FileBatch.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "hostprogram/common/FileWriter.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/TemporaryFiles.h"

namespace hostprogram {

namespace {

namespace fs = std::filesystem;

FileBatch* current = nullptr;

constexpr size_t kPieceSize = 64 * 1024;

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

// The files written into go first, as they can still fail; an interrupt
// may stop a write into a device, but waits while the renames are made, so
// that they are made all together or not at all.
void FileBatch::Commit() {
  std::stable_partition(files_.begin(), files_.end(),
                        [](const Pending& file) { return file.copied; });
  while (!files_.empty() && files_.front().copied) PutFirstInPlace();
  TemporaryFiles::Hold([&] {
    while (!files_.empty()) PutFirstInPlace();
  });
}

void FileBatch::PutFirstInPlace() {
  PutInPlace(files_.front());
  TemporaryFiles::Drop(files_.front().temporary);
  files_.erase(files_.begin());
}

std::vector<std::string> FileBatch::Names() const {
  std::vector<std::string> names;
  for (const Pending& file : files_) names.push_back(file.path);
  return names;
}

void FileBatch::PutInPlace(const Pending& file) {
  std::error_code error;
  if (file.copied) {
    CopyInto(file);
    fs::remove(file.temporary, error);
    return;
  }
  fs::rename(file.temporary, file.target, error);
  if (error) throw ProgramError(file.path, "cannot be written: " + error.message());
}

// A piece at a time, so that a large file is never held whole. The
// temporary file is opened under the list of temporary files, as an
// interrupt may remove it.
void FileBatch::CopyInto(const Pending& file) {
  std::ifstream in;
  TemporaryFiles::Hold([&] { in.open(file.temporary, std::ios::binary); });
  if (!in) throw ProgramError(file.path, "cannot be written: its temporary file cannot be read");
  FileWriter writer(file.path, file.target);
  std::vector<char> piece(kPieceSize);
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    writer.Write({piece.data(), static_cast<size_t>(in.gcount())});
  }
  if (in.bad())
    throw ProgramError(file.path, "cannot be written: its temporary file cannot be read");
  writer.Close();
}

void FileBatch::RemoveAll() {
  for (const Pending& file : files_) {
    std::error_code ignored;
    fs::remove(file.temporary, ignored);
    TemporaryFiles::Drop(file.temporary);
  }
  files_.clear();
}

}  // namespace hostprogram
