// Guards byte-exactness: a score that goes through with no change comes out
// byte for byte as it came, plain or compressed, UTF-8 or UTF-16; a changed
// UTF-16 score is written in UTF-16 with every other byte kept; a
// compressed score with a change keeps every other entry of its archive;
// and bytes after the root element do not keep a change from being written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/musicxml/MusicXmlFixture.h"
#include "hostprogram/musicxml/MxlArchive.h"
#include "hostprogram/musicxml/NodeSpan.h"
#include "hostprogram/musicxml/TextEncoding.h"

namespace hostprogram {
namespace {

// Both round trips below run over this list. The part of a name before its first dot becomes the
// test's name, so it must be unique and hold only letters, digits and underscores.
const char* const kFixtures[] = {"chorale.musicxml",
                                 "piano.musicxml",
                                 "transposing.musicxml",
                                 "pickup.musicxml",
                                 "transposing_parts.musicxml",
                                 "five_voices.musicxml",
                                 "long_notes.musicxml",
                                 "natural_after_sharp.musicxml",
                                 "utf16.musicxml"};

class RoundTripTest : public MusicXmlFixture, public ::testing::WithParamInterface<const char*> {};

// Checked at two levels: the text the score works on, and then the raw bytes of the file. For the
// UTF-16 fixture these differ, so a fault in encoding shows only in the second.
TEST_P(RoundTripTest, UnchangedScoreIsWrittenByteForByte) {
  const auto input = FixturePath(GetParam());
  auto& score = Open(input);
  EXPECT_TRUE(score.ChangedChords(doc()).empty());
  EXPECT_EQ(score.EditedText(doc()), score.File().Text());
  const auto output = Scratch(std::string("out_") + GetParam());
  score.Save(doc(), output);
  EXPECT_EQ(ScratchFolder::Read(output), ScratchFolder::Read(input));
}

// The fixture is packed as the root file of a new archive and the whole archive is compared, so
// its compressed data and its entry headers must come back unchanged as well, not only the score's
// text.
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
                           // "long_notes.musicxml" becomes "long_notes", since a dot is not
                           // allowed in a test name.
                           return name.substr(0, name.find('.'));
                         });

class EncodedScoreTest : public MusicXmlFixture {};

// The UTF-16 score reads as its letters say, and a change is written in
// UTF-16 with its byte-order mark: the bytes before and after the changed
// chord are the input's.
TEST_F(EncodedScoreTest, ChangedUtf16ScoreStaysUtf16) {
  const auto input = FixturePath("utf16.musicxml");
  const std::string original = ScratchFolder::Read(input);
  auto& score = Open(input);
  // The expected name is in UTF-8, while the file holds it in UTF-16.
  EXPECT_EQ(score.Layout().DescribeStaff(1), "part FL (Fl\u00fbte) staff 1");
  EXPECT_EQ(doc().EntryNames({1, 1, 0}), (std::vector<std::string>{"C5", "D5", "E5", "C5"}));
  SetNotes({1, 1, 0}, 1, {"D5", "F#5"});
  const auto output = Scratch("out.musicxml");
  score.Save(doc(), output);
  const std::string written = ScratchFolder::Read(output);
  const auto encoding = TextEncoding::Of(written);
  // Has to hold before the decoding below means anything.
  ASSERT_TRUE(encoding.IsUtf16());
  const std::string text = encoding.Decode(written, "out.musicxml");
  EXPECT_EQ(NotesOf(text, "FL", "1"),
            (std::vector<std::string>{"C5", "D5", "chord F#5 sharp", "E5", "C5"}));
  const auto& chord = *score.ChangedChords(doc()).front();
  // The span is an offset in the decoded text, but the files are compared as UTF-16 bytes, where
  // an ASCII letter takes two bytes instead of one. The text up to the span's end is therefore
  // encoded again and its length taken. Here the front part includes the chord's own D5, because
  // that note does not change and the F#5 is added behind it.
  const size_t head = encoding
                          .Encode(score.File().Text().substr(
                              0, NodeSpan::Of(chord.notes.front(), score.File().Text()).end))
                          .size();
  const size_t tail = original.size() - head;
  EXPECT_EQ(written.substr(0, head), original.substr(0, head));
  EXPECT_EQ(written.substr(written.size() - tail), original.substr(head)) << "after the chord";
}

// A UTF-8 byte-order mark stays in front, and the edits land where they
// land without it.
TEST_F(EncodedScoreTest, Utf8ByteOrderMarkStays) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string text = ScratchFolder::Read(FixturePath("chorale.musicxml"));
  // A second document for the file without the mark, since Open and SetNotes work on the fixture's
  // own.
  sim::Document plain;
  MusicXmlScore unmarked(FixturePath("chorale.musicxml"), plain);
  auto& marked = Open(WriteScratch("marked.musicxml", mark + text));
  SetNotes({2, 1, 0}, 0, {"D4", "G4"});
  // StoreEntries takes the whole cell, so its entries are read, the edited one is copied over from
  // the marked score's document, and all are stored back. Both documents then hold the same
  // change.
  auto entries = plain.Entries({2, 1, 0});
  entries[0] = doc().Entries({2, 1, 0})[0];
  plain.StoreEntries({2, 1, 0}, entries);
  // Apart from the mark the outputs must be equal, so an edit shifted by the mark's three bytes
  // would show.
  EXPECT_EQ(marked.OutputBytes(doc(), Scratch("out.musicxml")),
            mark + unmarked.OutputBytes(plain, Scratch("out.musicxml")));
}

TEST_F(EncodedScoreTest, Utf16InsideAnArchiveStaysUtf16) {
  auto& score = Open(FixturePath("utf16.mxl"));
  EXPECT_EQ(doc().EntryNames({2, 1, 0}), (std::vector<std::string>{"C3", "G3", "C3", "E3"}));
  SetNotes({2, 1, 0}, 0, {"C3", "G3"});
  score.Save(doc(), Scratch("out.mxl"));
  // The entry comes out of the archive as raw bytes, still in UTF-16, so it has to be decoded
  // before NotesOf can read it.
  const std::string root = EntryOf(Scratch("out.mxl"), "score.musicxml");
  EXPECT_EQ(root.substr(0, 2), "\xFE\xFF") << "big-endian with its mark, as it came";
  EXPECT_EQ(NotesOf(TextEncoding::Of(root).Decode(root, "score.musicxml"), "BN", "1"),
            (std::vector<std::string>{"C3", "chord G3", "G3", "C3", "E3"}));
}

// Whatever follows the root element (comments, processing instructions,
// text the parser passes over) stays, and the last chord of the score can
// still be rewritten.
TEST_F(EncodedScoreTest, BytesAfterTheRootElementStay) {
  using namespace std::string_literals;
  const std::string text = ScratchFolder::Read(FixturePath("pickup.musicxml"));
  int round = 0;
  // The comment holds the text of the closing tag, so a plain search for the last such tag would
  // cut in the wrong place. The two zero bytes need the `s` suffix: made from a plain literal, the
  // string would end at the first zero and be empty.
  for (const std::string& trailer :
       {"\n<!-- end of </score-partwise> -->\n"s, "trailing text"s, "\0\0"s, "\n<?pi x?> "s}) {
    const auto input =
        WriteScratch("trailer" + std::to_string(++round) + ".musicxml", text + trailer);
    auto& score = Open(input);
    // Document measure 5 is the one numbered "4", because the pickup measure counts as the first.
    auto entries = doc().Entries({2, 5, 0});
    // pitchWord1 counts letter steps from middle C, so adding 1 moves the note up one letter: B3
    // at -1 becomes C4 at 0. The sum is an int and is cast back to the field's 16 bits.
    entries[0].notes[0].pitchWord1 = static_cast<int16_t>(entries[0].notes[0].pitchWord1 + 1);
    doc().StoreEntries({2, 5, 0}, entries);
    score.Save(doc(), Scratch("out.musicxml"));
    const std::string written = ScratchFolder::Read(Scratch("out.musicxml"));
    EXPECT_EQ(NotesOf(written, "A", "4"), (std::vector<std::string>{"C4"})) << trailer;
    // The trailer is compared at the very end of the file, so nothing may be written behind it
    // either.
    EXPECT_EQ(written.substr(written.size() - trailer.size()), trailer);
  }
}

class CompressedScoreTest : public MusicXmlFixture {};

TEST_F(CompressedScoreTest, ReadsLikeThePlainFile) {
  const std::string text = ScratchFolder::Read(FixturePath("chorale.musicxml"));
  Open(WriteArchive("chorale.mxl", "chorale.xml", text));
  // A copy of all entries as read from the archive, to be held against a document filled from the
  // plain file.
  const auto fromArchive = doc().AllEntries();
  sim::Document plain;
  // The score is a temporary made only to fill `plain`; the entries stay in the document after it
  // is gone.
  MusicXmlScore(FixturePath("chorale.musicxml"), plain);
  EXPECT_EQ(fromArchive, plain.AllEntries());
}

TEST_F(CompressedScoreTest, ArchiveWithRootFileInAFolderRoundTrips) {
  const auto input = FixturePath("transposing.mxl");
  auto& score = Open(input);
  sim::Document plain;
  MusicXmlScore(FixturePath("transposing.musicxml"), plain);
  EXPECT_EQ(doc().AllEntries(), plain.AllEntries());
  // The root file's name includes its folder inside the archive.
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
  // The root file is the one entry that may differ; the loop below compares the other two with the
  // input archive's.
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
  // The root file's name is taken from the container entry, as a reader of the archive would find
  // it, so the test does not depend on the name the writer chose.
  const std::string root =
      MxlArchive::RootFileName(EntryOf(output, MxlArchive::kContainerName), output.string());
  // Packing a plain score with no change must keep its bytes, not write its tree out anew.
  EXPECT_EQ(EntryOf(output, root), ScratchFolder::Read(FixturePath("pickup.musicxml")));
  EXPECT_EQ(EntryOf(output, "mimetype"), "application/vnd.recordare.musicxml");
}

}  // namespace
}  // namespace hostprogram
