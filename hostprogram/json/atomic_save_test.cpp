// Guards saving a score: the file is written whole or not at all. A save
// that cannot be made leaves the target as it was (absent or with its old
// contents) and leaves no temporary file behind; a save that succeeds
// replaces an old file completely.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/json/JsonScoreWriter.h"

namespace hostprogram {
namespace {

using ::testing::ElementsAre;

Score SmallScore() {
  Score score;
  score.measureCount = 2;
  score.staves = {{1, "Oboe", {}, {}, {}, {{1, 1, {{1024, 0, {"A4"}}}}}}};
  return score;
}

TEST(AtomicSave, WritesTheWholeFileAndNothingElse) {
  const ScratchFolder folder;
  JsonScoreFile::Save(SmallScore(), folder.PathOf("out.json"));
  EXPECT_THAT(folder.Names(), ElementsAre("out.json"));
  EXPECT_EQ(ScratchFolder::Read(folder.PathOf("out.json")), JsonScoreWriter::Write(SmallScore()));
}

TEST(AtomicSave, ReplacesAnOldFileCompletely) {
  const ScratchFolder folder;
  const std::string path = folder.Write("out.json", std::string(100000, 'x'));
  JsonScoreFile::Save(SmallScore(), path);
  EXPECT_EQ(ScratchFolder::Read(path), JsonScoreWriter::Write(SmallScore()));
  EXPECT_THAT(folder.Names(), ElementsAre("out.json"));
}

TEST(AtomicSave, AFailedSaveLeavesNothingBehind) {
  const ScratchFolder folder;
  std::filesystem::create_directory(folder.PathOf("taken.json"));
  const std::string cases[] = {
      folder.PathOf("missing/out.json"),
      folder.PathOf("taken.json"),
      folder.PathOf("out.txt"),
  };
  for (const auto& path : cases) {
    EXPECT_THROW(JsonScoreFile::Save(SmallScore(), path), ProgramError) << path;
  }
  EXPECT_THAT(folder.Names(), ElementsAre("taken.json"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.PathOf("taken.json")));
}

TEST(AtomicSave, AFailedSaveNamesThePath) {
  const ScratchFolder folder;
  const std::string path = folder.PathOf("missing/out.json");
  try {
    JsonScoreFile::Save(SmallScore(), path);
    FAIL() << "saved into a folder that is not there";
  } catch (const ProgramError& error) {
    EXPECT_EQ(error.what(),
              path + ": cannot be written: there is no folder " + folder.PathOf("missing"));
  }
}

}  // namespace
}  // namespace hostprogram
