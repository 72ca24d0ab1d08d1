// Guards reading a score file whole: a file larger than a score may be is
// refused by its size before it is read (a sparse file, so that the test
// needs no disk), what tells no size is read no further than the limit, and
// a file that says it is empty but holds text is read to its end. Every
// refusal names the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"

namespace hostprogram {
namespace {

namespace fs = std::filesystem;

std::string ErrorOf(const std::string& path) {
  try {
    InputFile::Read(path);
  } catch (const ProgramError& error) {
    return error.what();
  }
  return "";
}

TEST(InputFile, IsRefusedWhenItCannotBeAScore) {
  const ScratchFolder folder;
  const std::string large = folder.PathOf("large.json");
  folder.Write("large.json", "{}");
  fs::resize_file(large, InputFile::kMostBytes + 1);
  fs::create_directory(folder.PathOf("folder.json"));
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {large, large + ": is 268435457 bytes, more than the 256 MB that a score file may hold"},
      {folder.PathOf("folder.json"),
       folder.PathOf("folder.json") + ": is a folder, not a score file"},
      {folder.PathOf("missing.json"), folder.PathOf("missing.json") + ": no such file"},
#ifndef _WIN32
      {"/dev/zero", "/dev/zero: holds more than the 256 MB that a score file may hold"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.path), c.message);
}

TEST(InputFile, ReadsTheWholeFile) {
  const ScratchFolder folder;
  const std::string bytes = std::string("{\"measureCount\": 1}\n") + '\0' + "\xff";
  EXPECT_EQ(InputFile::Read(folder.Write("score.json", bytes)), bytes);
  EXPECT_EQ(InputFile::Read(folder.Write("empty.json", "")), "");
#ifndef _WIN32
  // The system's own files tell a size of 0 and hold text all the same.
  EXPECT_EQ(fs::file_size("/proc/self/status"), 0u);
  EXPECT_NE(InputFile::Read("/proc/self/status").find("Name:"), std::string::npos);
#endif
}

}  // namespace
}  // namespace hostprogram
