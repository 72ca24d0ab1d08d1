// A file written a piece at a time, created or emptied when opened; every
// failure is a ProgramError that names the file as the user named it and
// gives the system's reason (no space, read-only, permission).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace hostprogram {

// One file being written.
class FileWriter {
 public:
  // Opens file; name is how messages name it.
  FileWriter(std::string name, const std::filesystem::path& file);
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  ~FileWriter();

  void Write(std::string_view bytes);
  // Writes what is still buffered and closes the file; a file not closed
  // this way is closed when the writer goes, without a word.
  void Close();

 private:
  [[noreturn]] void Fail(int error) const;

  std::string name_;
  std::FILE* file_ = nullptr;
};

}  // namespace hostprogram
