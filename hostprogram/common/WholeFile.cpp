#include "hostprogram/common/WholeFile.h"

#include <filesystem>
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

}  // namespace

void WholeFile::Write(const std::string& path, std::string_view bytes) {
  CheckPlace(path);
  const fs::path target(path);
  std::error_code error;
  const fs::path temporary = TemporaryPath(target);
  if (!WriteBytes(temporary, bytes)) {
    fs::remove(temporary, error);
    throw ScoreError(path, "cannot be written (is its folder there and writable?)");
  }
  fs::rename(temporary, target, error);
  if (error) {
    const std::string why = error.message();
    fs::remove(temporary, error);
    throw ScoreError(path, "cannot be written: " + why);
  }
}

void WholeFile::CheckPlace(const std::string& path) {
  const fs::path target(path);
  std::error_code error;
  if (fs::is_directory(target, error)) throw ScoreError(path, "is a folder; cannot write the score");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, error)) {
    throw ScoreError(path, "cannot be written: there is no folder " + folder.string());
  }
}

}  // namespace hostprogram
