// Mends the bookkeeping of a zip archive after a fuzzer changed its bytes, so
// that a change inside a stored (uncompressed) entry reaches what reads the
// entry instead of ending at the archive's checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Rewrites, in place, the sizes and checksums of stored entries and the
// offsets and counts that lead to them: each stored entry's data runs from
// its local header's end to the next header signature; the k-th central
// directory record gets the k-th local header's offset, checksum and sizes;
// the end record gets the central directory's offset, size and count.
// Compressed entries keep their sizes and get their local header's checksum
// in the directory. Bytes that do not parse as headers are left alone, so
// the archive stays as damaged as the fuzzer made it there.
class ZipRepair {
 public:
  static void Mend(uint8_t* data, size_t size);

 private:
  // What the directory needs to know of one local header.
  struct Local {
    size_t offset = 0;
    uint32_t checksum = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
  };

  static std::vector<Local> MendLocals(uint8_t* data, size_t size, size_t& directory);
  // Where the directory ends; records counts the records it mended.
  static size_t MendDirectory(uint8_t* data, size_t size, size_t directory,
                              const std::vector<Local>& locals, size_t& records);
  static void MendEnd(uint8_t* data, size_t size, size_t directory, size_t end, size_t count);
  // The first header signature at or after from; size when there is none.
  static size_t NextSignature(const uint8_t* data, size_t size, size_t from);
};
