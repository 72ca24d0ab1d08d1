/*
 * Reads and writes zip archives in memory through libzip. The constructor opens the caller's bytes
 * read-only and runs each entry through Stream, the reading loop that Entry uses again to collect
 * one entry. Replacing and New work on a second archive over a buffer source of their own: they
 * register the changes, then Close carries them out and reads the result back from that source.
 * Strings handed over for writing are not copied, so they must live until Close returns.
 */
#include "hostprogram/musicxml/MxlArchive.h"

#include <zip.h>

#include <array>
#include <pugixml.hpp>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/musicxml/TextEncoding.h"

namespace hostprogram {

namespace {

// Given without the "+xml" ending: New stores it bare in the mimetype entry and appends the ending
// for the container's media type.
constexpr const char* kMimeType = "application/vnd.recordare.musicxml";
constexpr size_t kPieceSize = 64 * 1024;

struct SourceFreer {
  // Gives up one reference; libzip frees the source when the last one goes.
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using File = std::unique_ptr<zip_file_t, FileCloser>;

struct ArchiveDiscarder {
  // Discarding closes the archive without writing, so an exception on the way leaves the source as
  // it was.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscarder>;

std::string Reason(zip_error_t* error) {
  const std::string reason = zip_error_strerror(error);
  // The text belongs to the error, so it is copied before the error is cleaned up.
  zip_error_fini(error);
  return reason;
}

// An archive over a buffer source; the source stays the caller's, so that
// what the archive writes on closing can be read back from it.
Archive OpenOn(zip_source_t* source, int flags, const std::string& name) {
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source, flags, &error);
  if (archive == nullptr) {
    throw ProgramError(name, "not a readable compressed score (" + Reason(&error) + ")");
  }
  zip_error_fini(&error);
  // Opening hands the caller's reference to the archive, which drops it when closed or discarded.
  // This second reference is the one that the caller's Source frees. When opening fails nothing
  // was handed over, so the throw above needs no such step.
  zip_source_keep(source);
  return Archive(archive);
}

Source BufferSource(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the data. It reads them in place, so the bytes must outlive the
  // source.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) throw ProgramError("", "cannot make an archive (" + Reason(&error) + ")");
  zip_error_fini(&error);
  return Source(source);
}

// Writes the archive's changes into its source and gives the source's bytes.
std::string Close(Archive archive, zip_source_t* source, const std::string& name) {
  if (zip_close(archive.get()) != 0) {
    throw ProgramError(
        name, "cannot write the archive (" + std::string(zip_strerror(archive.get())) + ")");
  }
  // A successful zip_close has already freed the archive, and discarding it again would free it
  // twice. After a failed one it still exists, and the Archive discards it during the throw.
  archive.release();
  if (zip_source_open(source) != 0) throw ProgramError(name, "cannot read the written archive");
  std::string bytes;
  std::array<char, kPieceSize> piece;
  zip_int64_t read = 0;
  while ((read = zip_source_read(source, piece.data(), piece.size())) > 0) {
    bytes.append(piece.data(), static_cast<size_t>(read));
  }
  // Closed before the error check, so that a failed read closes the source too.
  zip_source_close(source);
  if (read < 0) throw ProgramError(name, "cannot read the written archive");
  return bytes;
}

// A source over bytes that the caller keeps alive until the archive is
// closed; libzip owns the source once it is added.
zip_source_t* SourceOf(zip_t* archive, const std::string& bytes) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr) throw std::bad_alloc();
  return source;
}

void Add(zip_t* archive, const std::string& entry, const std::string& bytes, bool stored,
         const std::string& name) {
  zip_source_t* source = SourceOf(archive, bytes);
  const zip_int64_t index = zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive owns the source only once the add succeeds; until then it has to be freed by
    // hand.
    zip_source_free(source);
    throw ProgramError(name, "cannot add " + entry + " to the archive");
  }
  if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

}  // namespace

// Defined here because the header only declares struct zip and does not include libzip.
void MxlArchive::Discard::operator()(zip* archive) const { zip_discard(archive); }

MxlArchive::MxlArchive(std::string_view bytes, const std::string& name)
    : bytes_(bytes), name_(name) {
  const Source source = BufferSource(bytes);
  // The archive moves from the local deleter type to the header's. It holds its own reference to
  // the source, so it outlives the local one.
  archive_.reset(OpenOn(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, name).release());
  CheckEntries();
}

bool MxlArchive::HasEntry(const std::string& entry) const {
  return zip_name_locate(archive_.get(), entry.c_str(), 0) >= 0;
}

std::string MxlArchive::Entry(const std::string& entry) const {
  const zip_int64_t index = zip_name_locate(archive_.get(), entry.c_str(), 0);
  if (index < 0) throw ProgramError(name_, "the archive has no file " + entry);
  std::string bytes;
  // One entry may use the whole budget, since the constructor already held the sum of all entries
  // to it.
  Stream(static_cast<uint64_t>(index), kMostBytes,
         [&bytes](const char* piece, size_t size) { bytes.append(piece, size); });
  return bytes;
}

std::string MxlArchive::Replacing(const std::string& entry, const std::string& bytes) const {
  const zip_int64_t index = zip_name_locate(archive_.get(), entry.c_str(), 0);
  if (index < 0) throw ProgramError(name_, "the archive has no file " + entry);
  // The copy is written into a source of its own over the original bytes,
  // which writing leaves as they are.
  const Source target = BufferSource(bytes_);
  Archive copy = OpenOn(target.get(), 0, name_);
  zip_source_t* replacement = SourceOf(copy.get(), bytes);
  // The index found in archive_ fits the copy, because both were opened from the same bytes.
  if (zip_file_replace(copy.get(), static_cast<zip_uint64_t>(index), replacement, 0) != 0) {
    zip_source_free(replacement);
    throw ProgramError(name_, "cannot replace " + entry + " in the archive");
  }
  return Close(std::move(copy), target.get(), name_);
}

std::string MxlArchive::RootFileName(const std::string& containerXml, const std::string& name) {
  const std::string text = TextEncoding::Of(containerXml).Decode(containerXml, name);
  pugi::xml_document container;
  // The text is already decoded, so the parser is told UTF-8 and does not guess an encoding.
  const auto parsed =
      container.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    throw ProgramError(name, std::string(kContainerName) + " is not well-formed XML (" +
                                 parsed.description() + ")");
  }
  // In pugixml a missing child gives a null node and its attribute an empty value. The check for
  // an empty path therefore covers each missing element as well as a missing full-path.
  const auto root = container.child("container").child("rootfiles").child("rootfile");
  const std::string path = root.attribute("full-path").value();
  if (path.empty()) throw ProgramError(name, std::string(kContainerName) + " names no root file");
  return path;
}

std::string MxlArchive::New(const std::string& rootName, const std::string& bytes,
                            const std::string& name) {
  const Source target = BufferSource({});
  Archive archive = OpenOn(target.get(), ZIP_CREATE | ZIP_TRUNCATE, name);
  // A named string, like container below, because libzip keeps just a pointer to its bytes until
  // Close.
  const std::string mimeType = kMimeType;
  const std::string container =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<container>\n  <rootfiles>\n    <rootfile full-path=\"" +
      rootName + "\" media-type=\"" + mimeType + "+xml\"/>\n  </rootfiles>\n</container>\n";
  // Added first, so it stands at the head of the archive, and stored uncompressed, so its text can
  // be read there directly.
  Add(archive.get(), "mimetype", mimeType, true, name);
  Add(archive.get(), kContainerName, container, false, name);
  Add(archive.get(), rootName, bytes, false, name);
  return Close(std::move(archive), target.get(), name);
}

uint64_t MxlArchive::Stream(uint64_t index, uint64_t budget, const Take& take) const {
  const char* entry = zip_get_name(archive_.get(), index, 0);
  // Used in messages only: an entry whose name cannot be had is called by its index, such as
  // "entry 3".
  const std::string what = entry == nullptr ? "entry " + std::to_string(index) : entry;
  const File file(zip_fopen_index(archive_.get(), index, 0));
  if (!file) {
    throw ProgramError(
        name_, "cannot read " + what + " from the archive (" + zip_strerror(archive_.get()) + ")");
  }
  std::array<char, kPieceSize> piece;
  uint64_t total = 0;
  zip_int64_t read = 0;
  while ((read = zip_fread(file.get(), piece.data(), piece.size())) > 0) {
    total += static_cast<uint64_t>(read);
    // Checked before the piece is handed on, so take never gets more than budget bytes. The
    // message names the limit for the whole archive, as budget may be just what earlier entries
    // left; shifting by 20 turns bytes into MB, 268435456 into 256.
    if (total > budget) {
      throw ProgramError(name_, what + " unpacks to more than the " +
                                    std::to_string(kMostBytes >> 20) +
                                    " MB that a compressed score may hold");
    }
    take(piece.data(), static_cast<size_t>(read));
  }
  if (read < 0) {
    throw ProgramError(name_,
                       what + " in the archive is damaged (" + zip_file_strerror(file.get()) + ")");
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  const bool sized =
      zip_stat_index(archive_.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0;
  // The sizes are compared only where libzip marks the declared one as valid.
  if (sized && stat.size != total) {
    throw ProgramError(name_, what + " in the archive is damaged (it declares " +
                                  std::to_string(stat.size) + " bytes and holds " +
                                  std::to_string(total) + ")");
  }
  return total;
}

void MxlArchive::CheckEntries() const {
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  uint64_t budget = kMostBytes;
  for (zip_int64_t index = 0; index < count; ++index) {
    // Stream returns at most budget, so the unsigned subtraction cannot wrap. With a budget of
    // 100, an entry of 60 leaves 40, and a following one of 50 throws.
    budget -= Stream(static_cast<uint64_t>(index), budget, [](const char*, size_t) {});
  }
}

}  // namespace hostprogram
