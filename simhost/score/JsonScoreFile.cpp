/*
 * Moves scores between disk and memory, with the path's extension choosing the format. Loading
 * reads all bytes, lets the format parse them and then checks the score's rules. Saving lays out
 * all bytes before it touches the disk, so a failure in the format leaves no file behind.
 */
#include "simhost/score/ScoreFile.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "simhost/score/ScoreCheck.h"
#include "simhost/score/ScoreError.h"
#include "simhost/score/ScoreFormats.h"

namespace sim {

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::error_code error;
  // Tested before opening, since some systems let a folder be opened as a stream. The error_code
  // form answers false instead of throwing.
  if (fs::is_directory(path, error)) throw ScoreError(path, "is a folder, not a score file");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const char* why = fs::exists(path, error) ? "cannot be read" : "no such file";
    throw ScoreError(path, why);
  }
  std::ostringstream bytes;
  // An empty file sets the fail bit on bytes, not on in, so it is returned as an empty string for
  // the format to judge.
  bytes << in.rdbuf();
  if (in.bad()) throw ScoreError(path, "cannot be read");
  return bytes.str();
}

// Staying in the target's folder keeps the rename within one file system, and the random tag keeps
// two saves from sharing a file. For duet.json the name is .duet.json.<tag>.partial.
fs::path TemporaryPath(const fs::path& target) {
  std::random_device random;
  const auto tag = std::to_string(random()) + std::to_string(random());
  return target.parent_path() / ("." + target.filename().string() + "." + tag + ".partial");
}

bool WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the state is tested, because buffered bytes may fail only when they are flushed.
  out.close();
  return !out.fail();
}

}  // namespace

Score ScoreFile::Load(const std::string& path) {
  const ScoreFormat& format = ScoreFormats::ForPath(path);
  const std::string bytes = ReadBytes(path);
  // ReadBytes stays outside, as its errors already carry the path.
  try {
    Score score = format.Read(bytes);
    ScoreCheck::Check(score);
    return score;
  } catch (const ScoreError& error) {
    throw error.Within(path);
  }
}

void ScoreFile::Save(const Score& score, const std::string& path) {
  const ScoreFormat& format = ScoreFormats::ForPath(path);
  WriteWhole(path, format.Write(score));
}

void ScoreFile::WriteWhole(const std::string& path, std::string_view bytes) {
  const fs::path target(path);
  std::error_code error;
  if (fs::is_directory(target, error)) throw ScoreError(path, "is a folder; cannot write the score");
  const fs::path temporary = TemporaryPath(target);
  if (!WriteFile(temporary, bytes)) {
    fs::remove(temporary, error);
    throw ScoreError(path, "cannot be written (is its folder there and writable?)");
  }
  fs::rename(temporary, target, error);
  if (error) {
    // Copied first, because the remove below overwrites error.
    const std::string why = error.message();
    fs::remove(temporary, error);
    throw ScoreError(path, "cannot be written: " + why);
  }
}

}  // namespace sim
