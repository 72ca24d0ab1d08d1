// Guards the host program's runs of the module: each pattern command on a
// small score writes the expected score file (checked note by note, every
// other part of the file unchanged); a destination of another rhythm shows
// the module's alert, exits with status 3 and writes nothing; a refused
// source leaves the pattern commands disabled; a file with no command goes
// through unchanged; and the demo shows all three commands and the alert.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "hostprogram/cli/HostProgramRun.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/json/JsonScoreReader.h"

namespace hostprogram {
namespace {

using ::testing::HasSubstr;

// G major. The source staff 1 has the rhythm quarter, quarter, half; staff 2
// has it too and, in its cell of measure 1, its own key of C major, so that
// its F#4 is written with a sharp of its own and still sounds as the
// source's F#4; staff 3 has another rhythm.
constexpr std::string_view kScore = R"({
  "hostVersion": "0x11000000",
  "measureCount": 2,
  "keys": [
    {"measure": 1, "key": {"fifths": 1, "mode": "major"}}
  ],
  "staves": [
    {
      "number": 1,
      "name": "Source",
      "cells": [
        {
          "measure": 1,
          "entries": [
            {"duration": 1024, "notes": ["F#4", "B4"]},
            {"duration": 1024, "notes": ["D5"]},
            {"duration": 2048, "rest": true}
          ]
        }
      ]
    },
    {
      "number": 2,
      "name": "Keyed",
      "independentKeys": true,
      "cellKeys": [
        {"measure": 1, "key": {"fifths": 0, "mode": "major"}}
      ],
      "cells": [
        {
          "measure": 1,
          "entries": [
            {"duration": 1024, "notes": ["F#4"]},
            {"duration": 1024, "rest": true},
            {"duration": 2048, "notes": ["C5", "E5"]}
          ]
        },
        {
          "measure": 2,
          "entries": [
            {"duration": 4096, "notes": ["G4"]}
          ]
        }
      ]
    },
    {
      "number": 3,
      "name": "Other",
      "cells": [
        {
          "measure": 1,
          "entries": [
            {"duration": 4096, "notes": ["G3"]}
          ]
        }
      ]
    }
  ]
}
)";

using Chords = std::vector<std::vector<std::string>>;

class PatternRun : public ::testing::Test {
 protected:
  void SetUp() override { score_ = folder_.Write("score.json", kScore); }

  HostProgramRun Run(const std::string& command, const std::string& staves,
                     std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments{"--score",           score_, "--source",  "Source",
                                       "--source-measures", "1",    "--command", command,
                                       "--staves",          staves, "--output",  Output()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return HostProgramRun::With(arguments);
  }

  std::string Output() const { return folder_.PathOf("out.json"); }

  // The written score, which must equal the given one but for staff 2's
  // first measure.
  Chords WrittenChords() const {
    Score written = JsonScoreFile::Load(Output());
    Score expected = JsonScoreReader::Read(kScore);
    Chords chords;
    for (const auto& entry : written.staves.at(1).cells.at(0).entries)
      chords.push_back(entry.notes);
    written.staves[1].cells[0].entries.clear();
    expected.staves[1].cells[0].entries.clear();
    EXPECT_EQ(written, expected) << "a part of the file that the command does not change changed";
    return chords;
  }

  ScratchFolder folder_;
  std::string score_;
};

TEST_F(PatternRun, EachCommandWritesItsChords) {
  const struct {
    const char* command;
    Chords chords;
  } cases[] = {
      {"differences", {{"B4"}, {"D5"}, {"C5", "E5"}}},
      {"merge", {{"F#4", "B4"}, {"D5"}, {"C5", "E5"}}},
      {"unisons", {{"F#4"}, {}, {}}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Output());
    const auto run = Run(c.command, "Keyed-Other");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(WrittenChords(), c.chords) << c.command;
    EXPECT_THAT(run.out, HasSubstr("Changed: 2 Keyed measure 1\n")) << c.command;
  }
}

TEST_F(PatternRun, TheHostVersionComesFromTheFileUnlessTheCommandLineGivesOne) {
  ASSERT_EQ(Run("merge", "2").status, 0);
  EXPECT_EQ(sim::TheHost().Version(), 0x11000000u);
  ASSERT_EQ(Run("merge", "2", {"--host-version", "0x12000000"}).status, 0);
  EXPECT_EQ(sim::TheHost().Version(), 0x12000000u);
  // Decimal as in the score file, not octal.
  ASSERT_EQ(Run("merge", "2", {"--host-version", "010"}).status, 0);
  EXPECT_EQ(sim::TheHost().Version(), 10u);
}

TEST_F(PatternRun, ADestinationOfAnotherRhythmShowsTheAlertAndWritesNothing) {
  const auto run = Run("merge", "Other");
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.out, HasSubstr("Before:\n"
                                 "staff   | 1\n"
                                 "3 Other | G3\n"
                                 "Zenk Tonvex Error: No destination layers were found that matched "
                                 "the source layer(s) rhytmically.\n"
                                 "After:\n"));
  EXPECT_THAT(run.out, HasSubstr("Changed: nothing\n"));
  EXPECT_THAT(run.err, HasSubstr("error: MERGE was not carried out; no output is written"));
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

TEST_F(PatternRun, ASourceOverTwoStavesIsRefusedByTheModule) {
  const auto run = HostProgramRun::With({"--score", score_, "--source", "1-2", "--command",
                                         "unisons", "--staves", "3", "--output", Output()});
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.out, HasSubstr("Source Set Error: Only one individual staff is allowed as the "
                                 "selected source region.\n"));
  EXPECT_THAT(run.out, HasSubstr("UNISONS is disabled: the module has no source set.\n"));
  EXPECT_THAT(run.err, HasSubstr("error: UNISONS was not carried out; no output is written\n"
                                 "  the source lies on more than one staff; SET SOURCE takes a "
                                 "passage of one staff\n"));
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

// The explanation is the host program's own, and must come to what the
// module does: refused where it finds no destination with the source's
// rhythm, carried out where one has it; on standard error as well where
// the command is refused or changes nothing.
TEST_F(PatternRun, TheExplanationComesToWhatTheModuleDoes) {
  const struct {
    const char* command;
    const char* staves;
    std::vector<std::string> more;
    int status;
    const char* out;  // a line of the explanation
    const char* err;  // what standard error begins with, empty for nothing
  } cases[] = {
      {"merge",
       "Other",
       {},
       3,
       "  layer 1: 3 Other passed over: 1 entry inside the destination, 3 inside the source\n",
       "error: MERGE was not carried out; no output is written\n"
       "  layer 1: 3 Other passed over: 1 entry inside the destination, 3 inside the source\n"},
      {"merge",
       "Keyed-Other",
       {},
       0,
       "  layer 1: 2 Keyed has the source's rhythm: rewritten\n",
       ""},
      {"unisons",
       "Source",
       {},
       0,
       "  layer 1: 1 Source skipped: it is the source staff, and the destination overlaps the "
       "source\n",
       "warning: UNISONS changed nothing\n"
       "  layer 1: 1 Source skipped: it is the source staff, and the destination overlaps the "
       "source\n"},
      {"merge",
       "Keyed",
       {"--start", "1024"},
       3,
       "  layer 1: 2 Keyed passed over: 2 entries inside the destination, 3 inside the source\n",
       "error: MERGE was not carried out"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Output());
    const auto run = Run(c.command, c.staves, c.more);
    EXPECT_EQ(run.status, c.status) << c.command << " " << c.staves << "\n" << run.err;
    EXPECT_THAT(run.out, HasSubstr(std::string("Why:\n")));
    EXPECT_THAT(run.out, HasSubstr(c.out)) << c.staves;
    EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err) << c.staves << "\n" << run.err;
    EXPECT_EQ(std::filesystem::exists(Output()), c.status == 0) << c.staves;
  }
}

TEST_F(PatternRun, AScoreWithoutACommandIsShownAndWrittenBackUnchanged) {
  const auto run = HostProgramRun::With({"--score", score_, "--output", Output()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "staff    | 1           | 2\n"
            "1 Source | F#4+B4 D5 r | -\n"
            "2 Keyed  | F#4 r C5+E5 | G4\n"
            "3 Other  | G3          | -\n");
  EXPECT_EQ(ScratchFolder::Read(Output()), kScore);
}

TEST(Demo, RunsTheThreeCommandsAndShowsTheAlert) {
  const auto run = HostProgramRun::With({});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_THAT(run.out, ::testing::StartsWith(
                           "0  Zenk Tonvex - SET SOURCE  |  Tonvex/SET  |  enabled  |  flags "
                           "0x00000001\n1  Zenk Tonvex - DIFFERENCES  |  Tonvex/DIFFERENCES  |  "));
  const char* const afters[] = {
      "=== DIFFERENCES ===",
      "After:\n"
      "staff      | 1              | 2\n"
      "2 Oboe     | B4 C5+A4 A4    | G4+D5 D5\n"
      "3 Clarinet | B3+D4+B4 A4 D4 | D5 B4\n"
      "4 Bassoon  | G3             | D3 G3\n"
      "Changed: 2 Oboe, 3 Clarinet measures 1-2\n",
      "=== MERGE ===",
      "After:\n"
      "staff      | 1                        | 2\n"
      "2 Oboe     | G4+B4 C5+A4 F#4+A4       | G4+D5 D5\n"
      "3 Clarinet | B3+D4+G4+B4 A4 D4+F#4+A4 | G4+D5 B4\n"
      "4 Bassoon  | G3                       | D3 G3\n",
      "=== UNISONS ===",
      "After:\n"
      "staff      | 1           | 2\n"
      "2 Oboe     | G4 r F#4    | r r\n"
      "3 Clarinet | G4 r F#4+A4 | G4 r\n"
      "4 Bassoon  | G3          | D3 G3\n",
      "=== MERGE onto a staff whose rhythm does not match the source's ===",
      "Zenk Tonvex Error: No destination layers were found that matched the source layer(s) "
      "rhytmically.\n"
      "After:\n"
      "staff     | 1  | 2\n"
      "4 Bassoon | G3 | D3 G3\n"
      "Changed: nothing\n",
  };
  size_t from = 0;
  for (const char* after : afters) {
    const size_t at = run.out.find(after, from);
    ASSERT_NE(at, std::string::npos) << "missing, or out of order:\n" << after << "\n\n" << run.out;
    from = at;
  }
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace hostprogram
