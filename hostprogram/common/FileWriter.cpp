/*
 * Wraps one C stdio stream: a failing open, write or close ends in Fail, which turns errno into a
 * ProgramError. Close gives up the stream, so it comes last and once.
 */
#include "hostprogram/common/FileWriter.h"

#include <cerrno>
#include <system_error>

#include "hostprogram/common/ProgramError.h"

namespace hostprogram {

FileWriter::FileWriter(std::string name, const std::filesystem::path& file)
    : name_(std::move(name)) {
  errno = 0;
#ifdef _WIN32
  file_ = _wfopen(file.c_str(), L"wb");
#else
  file_ = std::fopen(file.c_str(), "wb");
#endif
  if (file_ == nullptr) Fail(errno);
}

FileWriter::~FileWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileWriter::Write(std::string_view bytes) {
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
}

void FileWriter::Close() {
  errno = 0;
  const bool flushed = std::fflush(file_) == 0;
  // Saved because fclose may overwrite errno; both throws wait until file_ is null, so a later
  // destructor never closes the stream twice.
  const int error = errno;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed) Fail(error);
  if (!closed) Fail(errno);
}

void FileWriter::Fail(int error) const {
  throw ProgramError(name_, "cannot be written: " + std::generic_category().message(error));
}

}  // namespace hostprogram
