// A score file read whole into memory, in one piece and once. A score may
// hold at most kMostBytes, the same limit as the unpacked contents of a
// compressed score: a larger file is refused by its size on disk before any
// of it is read, and what tells no size (a pipe, a device) is read only up
// to one byte past the limit. Every failure is a ProgramError that names the
// file as the user named it.
#pragma once

#include <cstdint>
#include <string>

namespace hostprogram {

// Reading input files.
class InputFile {
 public:
  // The most bytes a score file may hold: 256 MB.
  static constexpr uint64_t kMostBytes = uint64_t{256} << 20;

  // The bytes of the file at path. Throws a ProgramError naming path when
  // there is no such file, it is a folder, it holds more than kMostBytes, or
  // it cannot be read (with the system's reason).
  static std::string Read(const std::string& path);

  // Throws a ProgramError naming path when it is a folder.
  static void RefuseFolder(const std::string& path);
};

}  // namespace hostprogram
