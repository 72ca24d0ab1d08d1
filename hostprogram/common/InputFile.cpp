#include "hostprogram/common/InputFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

namespace {

namespace fs = std::filesystem;

constexpr size_t kPieceSize = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string SystemReason(int error) { return std::generic_category().message(error); }

std::string Limit() { return std::to_string(InputFile::kMostBytes >> 20) + " MB"; }

File Open(const std::string& path) {
  errno = 0;
#ifdef _WIN32
  File file(_wfopen(fs::path(path).c_str(), L"rb"));
#else
  File file(std::fopen(path.c_str(), "rb"));
#endif
  if (!file) throw ProgramError(path, "cannot be read: " + SystemReason(errno));
  return file;
}

// The size of an open regular file; -1 for what tells no size.
int64_t RegularSize(std::FILE* file) {
#ifdef _WIN32
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFREG) == 0) return -1;
#else
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
#endif
  return status.st_size;
}

// Reads the rest of the file onto bytes, a piece at a time, up to one piece
// past the limit.
void ReadRest(const std::string& path, std::FILE* file, std::string& bytes) {
  char piece[kPieceSize];
  size_t read = 0;
  while ((read = std::fread(piece, 1, sizeof piece, file)) > 0) {
    if (bytes.size() + read > InputFile::kMostBytes) {
      throw ProgramError(path, "holds more than the " + Limit() + " that a score file may hold");
    }
    bytes.append(piece, read);
  }
}

}  // namespace

// A regular file is read straight into a string of its size; what it holds
// beyond that size (it grew meanwhile), or what tells no size, is read in
// pieces.
std::string InputFile::Read(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) throw ProgramError(path, "no such file");
  RefuseFolder(path);
  const File file = Open(path);
  const int64_t size = RegularSize(file.get());
  if (size > static_cast<int64_t>(kMostBytes)) {
    throw ProgramError(path, "is " + std::to_string(size) + " bytes, more than the " + Limit() +
                                 " that a score file may hold");
  }
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  errno = 0;
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  ReadRest(path, file.get(), bytes);
  if (std::ferror(file.get())) throw ProgramError(path, "cannot be read: " + SystemReason(errno));
  return bytes;
}

void InputFile::RefuseFolder(const std::string& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) throw ProgramError(path, "is a folder, not a score file");
}

}  // namespace hostprogram
