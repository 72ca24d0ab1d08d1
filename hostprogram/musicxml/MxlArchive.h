// Compressed MusicXML files: zip archives whose META-INF/container.xml names
// the root score file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "hostprogram/common/InputFile.h"

struct zip;

namespace hostprogram {

// A compressed score held in memory. The archive is not believed: its
// entries are read in pieces, never more than kMostBytes of them all
// together whatever sizes the archive declares, and each one to its end, so
// that its checksum and size are checked. Opening reads every entry so, and
// a damaged archive is refused then, not when a result is written from it.
class MxlArchive {
 public:
  static constexpr const char* kContainerName = "META-INF/container.xml";
  // The most bytes that the entries of an archive may hold, unpacked: as
  // many as a score file may hold.
  static constexpr uint64_t kMostBytes = InputFile::kMostBytes;

  // Opens and checks the archive that bytes hold (kept alive by the caller
  // while the archive is open). Throws ProgramError naming the archive
  // (name) when it is no readable archive, is damaged or holds too much.
  MxlArchive(std::string_view bytes, const std::string& name);

  bool HasEntry(const std::string& entry) const;
  // The entry's bytes; throws ProgramError when it is missing.
  std::string Entry(const std::string& entry) const;

  // The bytes of a copy of the archive whose entry holds bytes instead;
  // every other entry is copied as it is. Throws ProgramError naming the
  // archive.
  std::string Replacing(const std::string& entry, const std::string& bytes) const;

  // The full path of the first root file that a container.xml text names;
  // ProgramError naming the archive (name) when it names none.
  static std::string RootFileName(const std::string& containerXml, const std::string& name);

  // A new archive: the mimetype entry, a container that names rootName, and
  // the root file holding bytes. Throws ProgramError naming the archive
  // (name).
  static std::string New(const std::string& rootName, const std::string& bytes,
                         const std::string& name);

 private:
  using Take = std::function<void(const char* piece, size_t size)>;

  // Reads the entry at index to its end, a piece at a time, each piece
  // handed to take, and returns its size; throws ProgramError when the entry
  // is damaged or holds more than budget bytes.
  uint64_t Stream(uint64_t index, uint64_t budget, const Take& take) const;
  // Reads every entry so, all of them within kMostBytes.
  void CheckEntries() const;

  struct Discard {
    void operator()(zip* archive) const;
  };

  std::string_view bytes_;
  std::string name_;
  std::unique_ptr<zip, Discard> archive_;
};

}  // namespace hostprogram
