#include "hostprogram/common/WholeFile.h"

#include <cerrno>
#include <optional>
#include <random>
#include <system_error>

#include "hostprogram/common/FileBatch.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/TemporaryFiles.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace hostprogram {

namespace {

namespace fs = std::filesystem;

// Links followed at most, as the system itself gives up on a loop.
constexpr int kMostLinks = 40;

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string RandomPart() {
  std::random_device random;
  std::string part = std::to_string(random());
  part.append(std::to_string(random()));
  return part;
}

// A hidden temporary file beside the target, in the same folder, so that it
// can be renamed to the target.
fs::path TemporaryBeside(const fs::path& target) {
  std::string name = ".";
  name.append(target.filename().string()).append(".").append(RandomPart()).append(".partial");
  return target.parent_path() / name;
}

// A temporary file in the system's temporary folder, for a target that is
// written into rather than replaced.
fs::path TemporaryAside() {
  std::string name = "tonvex-output-";
  name.append(RandomPart()).append(".partial");
  return fs::temp_directory_path() / name;
}

// Whether writing the target replaces it: it is a regular file or not there.
bool Replaceable(const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  return !fs::exists(status) || fs::is_regular_file(status);
}

void KeepPermissions(const fs::path& target, const fs::path& temporary) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  if (!error && fs::is_regular_file(status)) {
    fs::permissions(temporary, status.permissions(), error);
  }
}

void Remove(const fs::path& temporary) {
  std::error_code ignored;
  fs::remove(temporary, ignored);
  TemporaryFiles::Drop(temporary);
}

// The temporary file is opened, so made, under the list of temporary files,
// and written by fill after.
void WriteTemporary(const std::string& path, const fs::path& temporary,
                    const WholeFile::Fill& fill) {
  std::optional<FileWriter> file;
  TemporaryFiles::Make(temporary, [&] { file.emplace(path, temporary); });
  fill(*file);
  file->Close();
}

// Hands the written temporary file to the batch that lives, or puts it in
// place at once.
void Hand(const std::string& path, const fs::path& temporary, const fs::path& target, bool copied) {
  if (FileBatch* batch = FileBatch::Current()) {
    batch->Add(path, temporary, target, copied);
    return;
  }
  FileBatch single;
  single.Add(path, temporary, target, copied);
  single.Commit();
}

// The system's reason why the folder, or the file that is written into, may
// not be written to; empty when it may.
std::string RefusedAccess(const fs::path& place) {
#ifdef _WIN32
  return _waccess(place.c_str(), 2) == 0 ? "" : SystemReason(errno);
#else
  return access(place.c_str(), W_OK) == 0 ? "" : SystemReason(errno);
#endif
}

// Makes a file beside the target and removes it again: a folder may refuse
// new files that its permissions allow, as the system's own folders do.
void TryBeside(const std::string& path, const fs::path& target) {
  const fs::path trial = TemporaryBeside(target);
  std::optional<FileWriter> file;
  TemporaryFiles::Make(trial, [&] { file.emplace(path, trial); });
  file->Close();
  Remove(trial);
}

}  // namespace

void WholeFile::Write(const std::string& path, std::string_view bytes) {
  Write(path, [&](FileWriter& file) { file.Write(bytes); });
}

// From the moment it is made to the moment a batch has it, the temporary
// file is this call's to remove when anything fails.
void WholeFile::Write(const std::string& path, const Fill& fill) {
  CheckPlace(path);
  const fs::path target = Target(path);
  const bool replaceable = Replaceable(target);
  const fs::path temporary = replaceable ? TemporaryBeside(target) : TemporaryAside();
  try {
    WriteTemporary(path, temporary, fill);
    if (replaceable) KeepPermissions(target, temporary);
    Hand(path, temporary, target, !replaceable);
  } catch (...) {
    Remove(temporary);
    throw;
  }
}

void WholeFile::CheckPlace(const std::string& path) {
  if (path.empty()) throw ProgramError("", "a file to write needs a name");
  const fs::path target = Target(path);
  std::error_code error;
  if (fs::is_directory(target, error)) throw ProgramError(path, "is a folder, not a file");
  if (!target.has_filename()) throw ProgramError(path, "names a folder, not a file");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, error)) {
    throw ProgramError(path, "cannot be written: there is no folder " + folder.string());
  }
  const bool replaceable = Replaceable(target);
  const std::string refused = RefusedAccess(replaceable ? folder : target);
  if (!refused.empty()) throw ProgramError(path, "cannot be written: " + refused);
  if (replaceable) TryBeside(path, target);
}

fs::path WholeFile::Target(const std::string& path) {
  fs::path target(path);
  std::error_code error;
  for (int links = 0; links < kMostLinks && fs::is_symlink(target, error); ++links) {
    const fs::path link = fs::read_symlink(target, error);
    if (error) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

}  // namespace hostprogram
