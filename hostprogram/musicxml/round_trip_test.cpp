// Guards byte-exactness: a score that goes through with no change comes out
// byte for byte as it came, plain or compressed, and a compressed score with
// a change keeps every other entry of its archive.
#include <gtest/gtest.h>

#include <string>

#include "hostprogram/musicxml/MusicXmlFixture.h"
#include "hostprogram/musicxml/MxlArchive.h"

namespace hostprogram {
namespace {

const char* const kFixtures[] = {"chorale.musicxml", "piano.musicxml", "transposing.musicxml",
                                 "pickup.musicxml"};

class RoundTripTest : public MusicXmlFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoundTripTest, UnchangedScoreIsWrittenByteForByte) {
  const auto input = FixturePath(GetParam());
  auto& score = Open(input);
  EXPECT_TRUE(score.ChangedChords(doc()).empty());
  EXPECT_EQ(score.EditedText(doc()), ScratchFolder::Read(input));
  const auto output = Scratch(std::string("out_") + GetParam());
  score.Save(doc(), output);
  EXPECT_EQ(ScratchFolder::Read(output), ScratchFolder::Read(input));
}

TEST_P(RoundTripTest, UnchangedCompressedScoreIsWrittenByteForByte) {
  const auto archive = WriteArchive("score.mxl", "scores/root.musicxml",
                                    ScratchFolder::Read(FixturePath(GetParam())));
  auto& score = Open(archive);
  const auto output = Scratch("out.mxl");
  score.Save(doc(), output);
  EXPECT_EQ(ScratchFolder::Read(output), ScratchFolder::Read(archive));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTripTest, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

class CompressedScoreTest : public MusicXmlFixture {};

TEST_F(CompressedScoreTest, ReadsLikeThePlainFile) {
  const std::string text = ScratchFolder::Read(FixturePath("chorale.musicxml"));
  Open(WriteArchive("chorale.mxl", "chorale.xml", text));
  const auto fromArchive = doc().AllEntries();
  sim::Document plain;
  MusicXmlScore(FixturePath("chorale.musicxml"), plain);
  EXPECT_EQ(fromArchive, plain.AllEntries());
}

TEST_F(CompressedScoreTest, ArchiveWithRootFileInAFolderRoundTrips) {
  const auto input = FixturePath("transposing.mxl");
  auto& score = Open(input);
  sim::Document plain;
  MusicXmlScore(FixturePath("transposing.musicxml"), plain);
  EXPECT_EQ(doc().AllEntries(), plain.AllEntries());
  EXPECT_EQ(score.File().RootName(), "score/transposing.musicxml");
  score.Save(doc(), Scratch("out.mxl"));
  EXPECT_EQ(ScratchFolder::Read(Scratch("out.mxl")), ScratchFolder::Read(input));
}

TEST_F(CompressedScoreTest, ChangeReplacesOnlyTheRootFile) {
  const std::string text = ScratchFolder::Read(FixturePath("chorale.musicxml"));
  const auto archive = WriteArchive("chorale.mxl", "chorale.xml", text);
  auto& score = Open(archive);
  SetNotes({2, 1, 0}, 0, {"D4", "G4"});
  const auto output = Scratch("changed.mxl");
  score.Save(doc(), output);
  const std::string root = EntryOf(output, "chorale.xml");
  EXPECT_EQ(NotesOf(root, "P2", "1"),
            (std::vector<std::string>{"D4", "chord G4", "D4", "D4", "B3"}));
  for (const char* entry : {"mimetype", "META-INF/container.xml"}) {
    EXPECT_EQ(EntryOf(output, entry), EntryOf(archive, entry)) << entry;
  }
  EXPECT_EQ(ScratchFolder::Read(archive), ScratchFolder::Read(Scratch("chorale.mxl")))
      << "the input was touched";
}

TEST_F(CompressedScoreTest, PlainScoreSavedCompressedHoldsItsText) {
  auto& score = Open(FixturePath("pickup.musicxml"));
  const auto output = Scratch("pickup.mxl");
  score.Save(doc(), output);
  const std::string root =
      MxlArchive::RootFileName(EntryOf(output, MxlArchive::kContainerName), output.string());
  EXPECT_EQ(EntryOf(output, root), ScratchFolder::Read(FixturePath("pickup.musicxml")));
  EXPECT_EQ(EntryOf(output, "mimetype"), "application/vnd.recordare.musicxml");
}

}  // namespace
}  // namespace hostprogram
