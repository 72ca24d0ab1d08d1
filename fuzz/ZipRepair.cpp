/*
 * Repairs an archive in three passes from front to back, each starting where the one before ended.
 * The local headers give the list of entries and the directory's start, the directory pass gives
 * its end and the number of records mended, and the end record receives those results. A header is
 * read or written only after its signature and fixed size are found to fit in the buffer, so a
 * pass that meets damage stops early.
 */
#include "fuzz/ZipRepair.h"

#include <zlib.h>

#include <cstring>

namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kDirectorySignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr size_t kLocalSize = 30;
constexpr size_t kDirectorySize = 46;
constexpr size_t kEndSize = 22;
constexpr uint16_t kStored = 0;
// The sizes follow the data in a descriptor: there is no telling them here.
constexpr uint16_t kHasDescriptor = 0x0008;

uint16_t U16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t U32(const uint8_t* at) {
  return static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16;
}

// Stores the low byte first and drops everything above 16 bits: 0x1234 becomes 34 12.
void PutU16(uint8_t* at, size_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, size_t value) {
  PutU16(at, value & 0xFFFF);
  PutU16(at + 2, (value >> 16) & 0xFFFF);
}

bool SignatureAt(const uint8_t* data, size_t size, size_t at, uint32_t signature) {
  return at + 4 <= size && U32(data + at) == signature;
}

}  // namespace

void ZipRepair::Mend(uint8_t* data, size_t size) {
  size_t directory = size;
  const std::vector<Local> locals = MendLocals(data, size, directory);
  size_t records = 0;
  const size_t end = MendDirectory(data, size, directory, locals, records);
  MendEnd(data, size, directory, end, records);
}

std::vector<ZipRepair::Local> ZipRepair::MendLocals(uint8_t* data, size_t size, size_t& directory) {
  std::vector<Local> locals;
  size_t at = 0;
  while (SignatureAt(data, size, at, kLocalSignature) && at + kLocalSize <= size) {
    uint8_t* header = data + at;
    const size_t start = at + kLocalSize + U16(header + 26) + U16(header + 28);
    // The name and extra lengths come from the input and can point past the buffer; start equal to
    // size is allowed and means empty data.
    if (start > size) break;
    Local local{at, U32(header + 14), U32(header + 18), U32(header + 22)};
    // For an entry that is not measured below, the declared size is trusted for the step and may
    // lead past the buffer. The signature test then ends the loop, and NextSignature returns size.
    size_t next = start + local.compressedSize;
    if (U16(header + 8) == kStored && (U16(header + 6) & kHasDescriptor) == 0) {
      next = NextSignature(data, size, start);
      // A header at 0 with a 10-byte name and no extra field puts the data at 40; if the next
      // signature is at 45, both sizes become 5.
      local.compressedSize = local.size = static_cast<uint32_t>(next - start);
      local.checksum =
          static_cast<uint32_t>(crc32(0, data + start, static_cast<uInt>(next - start)));
      PutU32(header + 14, local.checksum);
      PutU32(header + 18, local.size);
      PutU32(header + 22, local.size);
    }
    locals.push_back(local);
    at = next;
  }
  directory = NextSignature(data, size, at);
  return locals;
}

size_t ZipRepair::MendDirectory(uint8_t* data, size_t size, size_t directory,
                                const std::vector<Local>& locals, size_t& records) {
  size_t at = directory;
  for (const Local& local : locals) {
    // Records are matched to local headers by position, not by name, so the first one that does
    // not parse ends the pass and later ones stay unmended.
    if (!SignatureAt(data, size, at, kDirectorySignature) || at + kDirectorySize > size) break;
    uint8_t* record = data + at;
    PutU32(record + 16, local.checksum);
    PutU32(record + 20, local.compressedSize);
    PutU32(record + 24, local.size);
    PutU32(record + 42, local.offset);
    at += kDirectorySize + U16(record + 28) + U16(record + 30) + U16(record + 32);
    ++records;
  }
  return at;
}

void ZipRepair::MendEnd(uint8_t* data, size_t size, size_t directory, size_t end, size_t count) {
  // The end record must sit exactly where the mended records stop. If the directory holds more
  // records than there are local headers, the signature differs and nothing is written.
  if (!SignatureAt(data, size, end, kEndSignature) || end + kEndSize > size) return;
  uint8_t* record = data + end;
  // The format keeps two counts, entries on this disk and entries in total, which agree in a
  // single-disk archive.
  PutU16(record + 8, count);
  PutU16(record + 10, count);
  PutU32(record + 12, end - directory);
  PutU32(record + 16, directory);
}

size_t ZipRepair::NextSignature(const uint8_t* data, size_t size, size_t from) {
  for (size_t at = from; at + 4 <= size; ++at) {
    if (data[at] != 'P' || data[at + 1] != 'K') continue;
    const uint32_t signature = U32(data + at);
    if (signature == kLocalSignature || signature == kDirectorySignature ||
        signature == kEndSignature) {
      return at;
    }
  }
  return size;
}
