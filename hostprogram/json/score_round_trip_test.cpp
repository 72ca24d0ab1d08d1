// Guards the JSON score file against losing or changing anything on its way
// through load and save: every field of the format survives, defaults are
// filled in on reading and left out on writing, and the written form is
// stable, so that a file written by the program reads back to the same score
// and writes to the same bytes.
#include <gtest/gtest.h>

#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/json/JsonScoreReader.h"
#include "hostprogram/json/JsonScoreWriter.h"
#include "hostprogram/model/KeyCode.h"

namespace hostprogram {
namespace {

// A canonical file with every field of the format in use (also a seed of
// the score reader's fuzz target).
const std::string kEveryField =
    ScratchFolder::Read(std::string(ZT_SOURCE_DIR) + "/hostprogram/json/examples/every_field.json");

TEST(ScoreRoundTrip, ACanonicalFileIsWrittenBackByteForByte) {
  EXPECT_EQ(JsonScoreWriter::Write(JsonScoreReader::Read(kEveryField)), kEveryField);
}

TEST(ScoreRoundTrip, LoadAndSaveThroughFilesLeaveTheFileUnchanged) {
  const ScratchFolder folder;
  const std::string in = folder.Write("in.json", kEveryField);
  const std::string out = folder.PathOf("out.json");
  JsonScoreFile::Save(JsonScoreFile::Load(in), out);
  EXPECT_EQ(ScratchFolder::Read(out), kEveryField);
}

TEST(ScoreRoundTrip, ReadingFillsEveryFieldOfTheScore) {
  const Score score = JsonScoreReader::Read(kEveryField);
  EXPECT_EQ(score.hostVersion, 0x11000000u);
  EXPECT_EQ(score.layerCount, 3);
  EXPECT_EQ(score.hiddenLayers, std::vector<uint16_t>{3});
  EXPECT_EQ(score.measureCount, 3);
  EXPECT_EQ(score.keys, (std::vector<Score::MeasureKey>{{1, 0x0001}, {3, 0x0200}}));
  ASSERT_EQ(score.staves.size(), 2u);
  const Score::Staff& flute = score.staves[0];
  EXPECT_EQ(flute.number, 7);
  EXPECT_EQ(flute.name, "Flute");
  EXPECT_EQ(flute.settings, (Score::Settings{false, true}));
  EXPECT_EQ(flute.settingChanges, (std::vector<Score::SettingsChange>{{2, 512, {true, false}}}));
  EXPECT_EQ(flute.cellKeys, (std::vector<Score::MeasureKey>{{2, 0x01FD}}));
  ASSERT_EQ(flute.cells.size(), 2u);
  const std::vector<Score::Entry> layer1{
      {1024, 0, {"G4", "B4"}}, {1024, 1024, {}}, {512, 3072, {"F#5"}}};
  EXPECT_EQ(flute.cells[0], (Score::Cell{1, 1, layer1}));
  EXPECT_EQ(flute.cells[1], (Score::Cell{1, 2, {{4096, 0, {"Cx3", "Ebb-1"}}}}));
  EXPECT_EQ(score.staves[1], (Score::Staff{2, "", {}, {}, {}, {}}));
}

// The version word is read as the command line reads it: "010" is ten, not
// octal eight; it is written back in hex.
TEST(ScoreRoundTrip, AVersionWordWithALeadingZeroIsDecimal) {
  for (const char* text : {"010", "10", "0x0A", "0x0000000a"}) {
    const Score score = JsonScoreReader::Read(R"({"hostVersion": ")" + std::string(text) +
                                              R"(", "measureCount": 1})");
    EXPECT_EQ(score.hostVersion, 10u) << text;
    EXPECT_NE(JsonScoreWriter::Write(score).find("\"hostVersion\": \"0x0000000A\""),
              std::string::npos);
  }
}

TEST(ScoreRoundTrip, DefaultsWrittenOutAreLeftOutOnWriting) {
  const std::string_view spelledOut = R"({"layerCount": 4, "measureCount": 1, "hiddenLayers": [],
    "staves": [{"number": 1, "name": "", "ignoreKey": false, "independentKeys": false,
      "settingChanges": [{"measure": 1, "position": 0, "ignoreKey": false}],
      "cells": [{"measure": 1, "layer": 1, "entries": [
        {"duration": 512, "position": 0, "notes": ["C4"]},
        {"duration": 512, "position": 512, "rest": true}]}]}]})";
  const Score score = JsonScoreReader::Read(spelledOut);
  const std::string written = JsonScoreWriter::Write(score);
  EXPECT_EQ(written, R"({
  "measureCount": 1,
  "staves": [
    {
      "number": 1,
      "settingChanges": [
        {"measure": 1}
      ],
      "cells": [
        {
          "measure": 1,
          "entries": [
            {"duration": 512, "notes": ["C4"]},
            {"duration": 512, "rest": true}
          ]
        }
      ]
    }
  ]
}
)");
  EXPECT_EQ(JsonScoreReader::Read(written), score);
}

// Key values with a readable form are written as fifths and mode, all
// others as the raw key value; both read back to the same key value.
TEST(ScoreRoundTrip, EveryKeyValueSurvivesInOneOfItsTwoForms) {
  struct Case {
    uint16_t keyCode;
    const char* written;
  };
  const Case cases[] = {
      {0x0000, R"({"fifths": 0, "mode": "major"})"},
      {0x00F9, R"({"fifths": -7, "mode": "major"})"},
      {0x0107, R"({"fifths": 7, "mode": "minor"})"},
      {0x0008, R"({"keyCode": 8})"},
      {0x0200, R"({"keyCode": 512})"},
      {0x4000, R"({"keyCode": 16384})"},
      {0x80F9, R"({"keyCode": 33017})"},
  };
  for (const auto& c : cases) {
    Score score;
    score.keys = {{1, c.keyCode}};
    const std::string text = JsonScoreWriter::Write(score);
    EXPECT_NE(text.find(std::string("\"key\": ") + c.written), std::string::npos)
        << c.keyCode << "\n"
        << text;
    EXPECT_EQ(JsonScoreReader::Read(text).keys.at(0).keyCode, c.keyCode) << text;
  }
}

TEST(ScoreRoundTrip, NamesAndTextsKeepEveryCharacter) {
  Score score;
  score.staves = {{3, "Flöte \"solo\" \\ 1", {}, {}, {}, {}}};
  EXPECT_EQ(JsonScoreReader::Read(JsonScoreWriter::Write(score)), score);
}

// An entry's text is put together in a room of its own before it joins the
// file's; one that outgrows the room, by a little or by far, must come out
// whole, escapes and all, as a short one does.
TEST(ScoreRoundTrip, EntriesLongerThanTheirRoomAreWrittenWhole) {
  struct Case {
    std::vector<std::string> notes;
    std::string written;
  };
  // 205 flats make an entry of 240 characters, as long as its room.
  const std::string flats(300, 'b');
  std::vector<std::string> chord;
  std::string chordText;
  for (int i = 0; i < 40; ++i) {
    chord.push_back("C#" + std::to_string(i % 9));
    chordText += (i > 0 ? ", \"C#" : "\"C#") + std::to_string(i % 9) + "\"";
  }
  const Case cases[] = {
      {{"C4", "a\"b"}, R"("C4", "a\"b")"},
      {{"C" + flats + "4"}, "\"C" + flats + "4\""},
      {{"C" + flats.substr(0, 205) + "4"}, "\"C" + flats.substr(0, 205) + "4\""},
      {{"C" + flats.substr(0, 206) + "4"}, "\"C" + flats.substr(0, 206) + "4\""},
      {{"x\ty" + flats}, "\"x\\ty" + flats + "\""},
      {chord, chordText},
  };
  for (const auto& c : cases) {
    Score score;
    Score::Staff staff{1, "", {}, {}, {}, {}};
    staff.cells = {{1, 1, {{1024, 0, c.notes}}}};
    score.staves = {staff};
    const std::string text = JsonScoreWriter::Write(score);
    const std::string entry = R"({"duration": 1024, "notes": [)" + c.written + "]}";
    EXPECT_NE(text.find("            " + entry + "\n"), std::string::npos) << text;
    EXPECT_EQ(JsonScoreReader::Read(text), score);
  }
}

}  // namespace
}  // namespace hostprogram
