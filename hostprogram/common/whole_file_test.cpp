// Guards writing a file whole: what the user set up around the file stays
// (its permissions; a symbolic link stays a link and the file it names is
// replaced), a device is written into, never replaced by a file, a failed
// write says why in the system's words, an unusable name is refused before
// anything is written, and the files of a batch appear only when it commits,
// all of them, or none when it does not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "hostprogram/common/FileBatch.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/common/WholeFile.h"

namespace hostprogram {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The message of the ProgramError that work throws, or empty when it throws nothing. An exception
// of another type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const ProgramError& error) {
    return error.what();
  }
  return "";
}

TEST(WholeFile, AnUnusableNameIsRefusedBeforeAnythingIsWritten) {
  const ScratchFolder folder;
  fs::create_directory(folder.PathOf("taken"));
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {"", "a file to write needs a name"},
      {folder.PathOf("taken"), folder.PathOf("taken") + ": is a folder, not a file"},
      {folder.PathOf("new") + "/", folder.PathOf("new") + "/: names a folder, not a file"},
      {folder.PathOf("missing/out.json"), folder.PathOf("missing/out.json") +
                                              ": cannot be written: there is no folder " +
                                              folder.PathOf("missing")},
#ifndef _WIN32
      // A folder that takes no new file, whatever its permissions say.
      {"/proc/out.json", "/proc/out.json: cannot be written: No such file or directory"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { WholeFile::CheckPlace(c.path); }), c.message) << c.path;
    EXPECT_EQ(ErrorOf([&] { WholeFile::Write(c.path, "bytes"); }), c.message) << c.path;
  }
  EXPECT_THAT(folder.Names(), ElementsAre("taken"));
}

#ifndef _WIN32
TEST(WholeFile, AFileWrittenOverKeepsItsPermissions) {
  const ScratchFolder folder;
  for (const auto permissions : {fs::perms(0640), fs::perms(0755), fs::perms(0600)}) {
    const std::string path = folder.Write("out.json", "old");
    fs::permissions(path, permissions);
    WholeFile::Write(path, "new");
    EXPECT_EQ(ScratchFolder::Read(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), permissions);
  }
  EXPECT_THAT(folder.Names(), ElementsAre("out.json"));
}

TEST(WholeFile, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
  const ScratchFolder folder;
  fs::create_directory(folder.PathOf("real"));
  const std::string target = folder.Write("real/score.json", "old");
  fs::create_symlink("real/score.json", folder.PathOf("link.json"));
  fs::create_symlink("link.json", folder.PathOf("link-to-link.json"));
  fs::create_symlink("real/new.json", folder.PathOf("dangling.json"));
  for (const char* link : {"link.json", "link-to-link.json"}) {
    WholeFile::Write(folder.PathOf(link), link);
    EXPECT_TRUE(fs::is_symlink(folder.PathOf(link)));
    EXPECT_EQ(ScratchFolder::Read(target), link);
  }
  WholeFile::Write(folder.PathOf("dangling.json"), "made");
  EXPECT_TRUE(fs::is_symlink(folder.PathOf("dangling.json")));
  EXPECT_EQ(ScratchFolder::Read(folder.PathOf("real/new.json")), "made");
  EXPECT_THAT(folder.Names(),
              UnorderedElementsAre("real", "link.json", "link-to-link.json", "dangling.json"));
}

TEST(WholeFile, ADeviceIsWrittenIntoAndAFullOneSaysSo) {
  // A device counts as not replaceable, so its temporary file goes to the system's temporary
  // folder and not into /dev.
  WholeFile::Write("/dev/null", "bytes");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // On Linux this device refuses written data as a full disk would, which makes the failure
  // repeatable. The message must carry the path the caller gave, not that of the temporary file.
  EXPECT_EQ(ErrorOf([] { WholeFile::Write("/dev/full", std::string(1 << 16, 'x')); }),
            "/dev/full: cannot be written: No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
#endif

TEST(FileBatch, TheFilesAppearTogetherOnlyWhenTheBatchCommits) {
  const ScratchFolder folder;
  const std::string old = folder.Write("score.json", "old");
  {
    // Write finds this batch through FileBatch::Current() and hands its files over, where it would
    // otherwise commit them itself.
    FileBatch batch;
    WholeFile::Write(old, "new");
    WholeFile::Write(folder.PathOf("picture.png"), "png");
    // Until the commit, readers see the old contents, and a new file is not there at all.
    EXPECT_EQ(ScratchFolder::Read(old), "old");
    EXPECT_FALSE(fs::exists(folder.PathOf("picture.png")));
    // The batch lists the paths as the caller gave them, in the order of writing.
    EXPECT_THAT(batch.Names(), ElementsAre(old, folder.PathOf("picture.png")));
  }
  // The batch ended with its block and was never committed, so the old file is untouched and the
  // second never appeared.
  EXPECT_EQ(ScratchFolder::Read(old), "old");
  EXPECT_THAT(folder.Names(), ElementsAre("score.json"));
  // The same two writes once more; the call of Commit is what makes the outcome differ.
  FileBatch batch;
  WholeFile::Write(old, "new");
  WholeFile::Write(folder.PathOf("picture.png"), "png");
  batch.Commit();
  EXPECT_EQ(ScratchFolder::Read(old), "new");
  EXPECT_EQ(ScratchFolder::Read(folder.PathOf("picture.png")), "png");
  // After the commit the temporary names are gone and just the two targets remain.
  EXPECT_THAT(folder.Names(), UnorderedElementsAre("score.json", "picture.png"));
}

}  // namespace
}  // namespace hostprogram
