// Guards the messages of scores that cannot be read or named: each names the
// file and the place, so that the user can find what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostprogram/ProgramError.h"
#include "hostprogram/musicxml/MusicXmlFixture.h"

namespace hostprogram {
namespace {

struct BadScore {
  const char* what;
  const char* text;
  std::vector<std::string> said;  // parts of the message
};

const BadScore kBadScores[] = {
    {"MalformedXml",
     "<score-partwise>\n<part-list>\n<part>\n</score-partwise>",
     {"bad.musicxml:4:", "malformed XML"}},
    {"NotAScore", "<html/>", {"bad.musicxml", "not a MusicXML score"}},
    {"PartMissingFromPartList",
     "<score-partwise><part-list/><part id=\"X\"><measure number=\"1\"/></part></score-partwise>",
     {"bad.musicxml:1", "part X has no entry in the part list"}},
    {"MicrotonalAlteration",
     "<score-partwise><part-list><score-part id=\"P\"/></part-list><part id=\"P\"><measure "
     "number=\"1\">\n<note><pitch><step>C</step><alter>0.5</alter><octave>4</octave></pitch>"
     "<duration>1</duration></note></measure></part></score-partwise>",
     {"bad.musicxml:2", "microtonal"}},
    {"NoteWithoutDuration",
     "<score-partwise><part-list><score-part id=\"P\"/></part-list><part id=\"P\"><measure "
     "number=\"3\"><note><pitch><step>C</step><octave>4</octave></pitch></note></measure></part>"
     "</score-partwise>",
     {"bad.musicxml:1", "part P measure 3", "duration"}},
};

void PrintTo(const BadScore& c, std::ostream* out) { *out << c.what; }

class BadInputTest : public MusicXmlFixture, public ::testing::WithParamInterface<BadScore> {};

TEST_P(BadInputTest, MessageNamesFileAndPlace) {
  const auto path = WriteScratch("bad.musicxml", GetParam().text);
  try {
    Open(path);
    FAIL() << "read without an error";
  } catch (const ProgramError& error) {
    for (const auto& part : GetParam().said) {
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos)
          << "'" << part << "' not in: " << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scores, BadInputTest, ::testing::ValuesIn(kBadScores),
                         [](const auto& info) { return std::string(info.param.what); });

class BadNameTest : public MusicXmlFixture {
 protected:
  static std::string MessageOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const ProgramError& error) {
      return error.what();
    }
    return "no error";
  }
};

TEST_F(BadNameTest, UnknownPartStaffAndMeasureAreNamed) {
  const auto& layout = Open(FixturePath("pickup.musicxml")).Layout();
  const std::string file = FixturePath("pickup.musicxml").string();
  EXPECT_EQ(MessageOf([&] { layout.FindStaves("P9"); }),
            file + ": no part with the id or name 'P9' (parts: S Soprano, A Alto)");
  EXPECT_EQ(MessageOf([&] { layout.FindStaves("Alto:2"); }),
            file + ": part A has no staff '2' (staves 1-1)");
  EXPECT_EQ(MessageOf([&] { layout.FindMeasure("5"); }),
            file + ": measure 5 is not in the score (measures 0 to 4)");
}

TEST_F(BadNameTest, CompressedScoreWithoutItsRootFile) {
  const auto archive = WriteArchive("broken.mxl", "other.xml", "<score-partwise/>", "score.xml");
  EXPECT_EQ(MessageOf([&] { Open(archive); }),
            archive.string() +
                ": the root file score.xml that META-INF/container.xml names is missing from "
                "the archive");
}

TEST_F(BadNameTest, FileThatIsNoArchive) {
  const auto path = WriteScratch("plain.mxl", "<score-partwise/>");
  EXPECT_NE(
      MessageOf([&] { Open(path); }).find(path.string() + ": not a readable compressed score"),
      std::string::npos);
}

}  // namespace
}  // namespace hostprogram
