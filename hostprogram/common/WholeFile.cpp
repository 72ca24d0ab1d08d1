#include "hostprogram/common/WholeFile.h"

#include <fstream>
#include <random>
#include <system_error>

#include "hostprogram/ProgramError.h"

namespace hostprogram {

namespace {

namespace fs = std::filesystem;

fs::path TemporaryPath(const fs::path& target) {
  std::random_device random;
  std::string name = ".";
  name.append(target.filename().string()).append(".").append(std::to_string(random()));
  name.append(std::to_string(random())).append(".partial");
  return target.parent_path() / name;
}

bool WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

void Remove(const fs::path& temporary) {
  std::error_code ignored;
  fs::remove(temporary, ignored);
}

}  // namespace

void WholeFile::Write(const std::string& path, std::string_view bytes) {
  Write(path, [&](const fs::path& temporary) {
    if (!WriteBytes(temporary, bytes)) {
      throw ProgramError(path, "cannot be written (is its folder there and writable?)");
    }
  });
}

void WholeFile::Write(const std::string& path, const Fill& fill) {
  CheckPlace(path);
  const fs::path temporary = TemporaryPath(path);
  try {
    fill(temporary);
  } catch (const fs::filesystem_error& error) {
    Remove(temporary);
    throw ProgramError(path, "cannot be written: " + error.code().message());
  } catch (...) {
    Remove(temporary);
    throw;
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    Remove(temporary);
    throw ProgramError(path, "cannot be written: " + error.message());
  }
}

void WholeFile::CheckPlace(const std::string& path) {
  const fs::path target(path);
  std::error_code error;
  if (fs::is_directory(target, error)) {
    throw ProgramError(path, "is a folder; cannot write the score");
  }
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, error)) {
    throw ProgramError(path, "cannot be written: there is no folder " + folder.string());
  }
}

}  // namespace hostprogram
