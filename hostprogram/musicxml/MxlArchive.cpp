#include "hostprogram/musicxml/MxlArchive.h"

#include <zip.h>

#include <memory>
#include <pugixml.hpp>

#include "hostprogram/ProgramError.h"

namespace hostprogram {

namespace {

constexpr const char* kMimeType = "application/vnd.recordare.musicxml";

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

std::string Describe(const std::filesystem::path& archive) { return archive.string(); }

Archive Open(const std::filesystem::path& path, int flags) {
  int code = 0;
  zip_t* archive = zip_open(path.string().c_str(), flags, &code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ProgramError(Describe(path), "not a readable compressed score (" + reason + ")");
  }
  return Archive(archive);
}

// Hands the archive to libzip to write out; the archive is gone afterwards.
void Close(Archive archive, const std::filesystem::path& path) {
  if (zip_close(archive.get()) != 0) {
    throw ProgramError(Describe(path), "cannot write the archive (" +
                                           std::string(zip_strerror(archive.get())) + ")");
  }
  archive.release();
}

// A source over bytes that the caller keeps alive until the archive is
// closed; libzip owns the source once it is added.
zip_source_t* SourceOf(zip_t* archive, const std::string& bytes) {
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (source == nullptr) throw std::bad_alloc();
  return source;
}

void Add(zip_t* archive, const std::string& name, const std::string& bytes, bool stored,
         const std::filesystem::path& path) {
  zip_source_t* source = SourceOf(archive, bytes);
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    throw ProgramError(Describe(path), "cannot add " + name + " to the archive");
  }
  if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

}  // namespace

std::string MxlArchive::ReadEntry(const std::filesystem::path& path, const std::string& name) {
  Archive archive = Open(path, ZIP_RDONLY);
  const zip_int64_t index = zip_name_locate(archive.get(), name.c_str(), 0);
  if (index < 0) throw ProgramError(Describe(path), "the archive has no file " + name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  zip_file_t* file = zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr ||
      zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    if (file != nullptr) zip_fclose(file);
    throw ProgramError(Describe(path), "cannot read " + name + " from the archive");
  }
  std::string bytes(static_cast<size_t>(stat.size), '\0');
  const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    throw ProgramError(Describe(path), name + " in the archive is damaged");
  }
  return bytes;
}

bool MxlArchive::HasEntry(const std::filesystem::path& path, const std::string& name) {
  Archive archive = Open(path, ZIP_RDONLY);
  return zip_name_locate(archive.get(), name.c_str(), 0) >= 0;
}

std::string MxlArchive::RootFileName(const std::string& containerXml,
                                     const std::filesystem::path& path) {
  pugi::xml_document container;
  const auto parsed = container.load_buffer(containerXml.data(), containerXml.size());
  if (!parsed) {
    throw ProgramError(Describe(path), std::string(kContainerName) + " is not well-formed XML (" +
                                           parsed.description() + ")");
  }
  const auto root = container.child("container").child("rootfiles").child("rootfile");
  const std::string name = root.attribute("full-path").value();
  if (name.empty()) {
    throw ProgramError(Describe(path), std::string(kContainerName) + " names no root file");
  }
  return name;
}

void MxlArchive::WriteReplacing(const std::filesystem::path& original,
                                const std::filesystem::path& target, const std::string& name,
                                const std::string& bytes) {
  std::filesystem::copy_file(original, target, std::filesystem::copy_options::overwrite_existing);
  Archive archive = Open(target, 0);
  const zip_int64_t index = zip_name_locate(archive.get(), name.c_str(), 0);
  if (index < 0) throw ProgramError(Describe(original), "the archive has no file " + name);
  zip_source_t* source = SourceOf(archive.get(), bytes);
  if (zip_file_replace(archive.get(), static_cast<zip_uint64_t>(index), source, 0) != 0) {
    zip_source_free(source);
    throw ProgramError(Describe(target), "cannot replace " + name + " in the archive");
  }
  Close(std::move(archive), target);
}

void MxlArchive::WriteNew(const std::filesystem::path& target, const std::string& rootName,
                          const std::string& bytes) {
  Archive archive = Open(target, ZIP_CREATE | ZIP_TRUNCATE);
  const std::string mimeType = kMimeType;
  const std::string container =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<container>\n  <rootfiles>\n    <rootfile full-path=\"" +
      rootName + "\" media-type=\"" + mimeType + "+xml\"/>\n  </rootfiles>\n</container>\n";
  Add(archive.get(), "mimetype", mimeType, true, target);
  Add(archive.get(), kContainerName, container, false, target);
  Add(archive.get(), rootName, bytes, false, target);
  Close(std::move(archive), target);
}

}  // namespace hostprogram
