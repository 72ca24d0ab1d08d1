/*
 * Fills a temporary file in the target's own folder and renames it over the target as the last
 * step, with every exception on the way passing through a handler that deletes the temporary file
 * first.
 */
#include "hostprogram/musicxml/AtomicFile.h"

#include <fstream>
#include <random>

#include "hostprogram/musicxml/MusicXmlError.h"

namespace hostprogram {

namespace {

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  std::random_device random;
  const auto tag = std::to_string(random()) + std::to_string(random());
  return target.parent_path() / ("." + target.filename().string() + "." + tag + ".part");
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& target,
                       const std::function<void(const std::filesystem::path&)>& fill) {
  const auto temporary = TemporaryBeside(target);
  try {
    fill(temporary);
    std::error_code error;
    // Both paths lie in one folder, so this is a plain rename and not a copy between file systems.
    // A failure is thrown inside the try, so the temporary file is still removed.
    std::filesystem::rename(temporary, target, error);
    if (error)
      throw MusicXmlError(target.string() + ": cannot write the file (" + error.message() + ")");
  } catch (const std::filesystem::filesystem_error& error) {
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed removal cannot replace the error
    // being reported.
    std::filesystem::remove(temporary, ignored);
    throw MusicXmlError(target.string() + ": cannot write the file (" + error.code().message() +
                        ")");
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

void AtomicFile::WriteBytes(const std::filesystem::path& target, const std::string& bytes) {
  Write(target, [&](const std::filesystem::path& temporary) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only here; the stream is tested
    // afterwards, before the rename.
    out.close();
    if (!out) throw MusicXmlError(target.string() + ": cannot write the file");
  });
}

}  // namespace hostprogram
