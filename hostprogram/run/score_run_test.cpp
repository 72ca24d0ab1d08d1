// The one run of the command line and the studio, through the module the
// build made: its outcomes are what the module did, and a score it writes
// is, byte for byte, the file the score's writer saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostprogram/common/InputFile.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/run/ScoreRun.h"
#include "simhost/Host.h"

namespace hostprogram {
namespace {

std::string Example(const std::string& name) {
  return InputFile::Read(std::string(ZT_JSON_EXAMPLES) + "/" + name);
}

// Positions within the measures keep the defaults of Passage.
Passage Staves(uint16_t first, uint16_t last, uint16_t firstMeasure, uint16_t lastMeasure) {
  Passage passage;
  passage.firstStaff = first;
  passage.lastStaff = last;
  passage.firstMeasure = firstMeasure;
  passage.lastMeasure = lastMeasure;
  return passage;
}

// Each test has its own ScoreRun, but they share the one host, so a test begins with Open, which
// resets the host's state. SetUp also looks up the commands, so a module that lacks one fails
// before the test's body runs.
class ScoreRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run_.Load(run_.VersionFor(std::nullopt)), std::nullopt);
    run_.Commands();
  }

  ScoreRun run_{sim::TheHost(), ScoreRun::DefaultModulePath(), std::nullopt};
};

// Takes staff 1, measure 1 as the source and merges it into the same measure of staff 2, following
// the order the steps need: open, set the source, plan, carry.
TEST_F(ScoreRunTest, MergeListsTheCellsAndEntriesItChanged) {
  const auto score = run_.Open("duet.json", Example("duet.json"));
  const Passage source = Staves(1, 1, 1, 1);
  ASSERT_TRUE(run_.SetSource(*score, source).set);
  const CommandPlan plan = run_.Plan(*score, source, Staves(2, 2, 1, 1), PatternCommand::Merge);
  ASSERT_FALSE(plan.disabled);
  const CommandOutcome outcome = run_.Carry(plan, true);
  EXPECT_NE(outcome.answer, 0);
  EXPECT_TRUE(outcome.alerts.empty());
  EXPECT_TRUE(outcome.hostProblems.empty());
  // Asserted rather than expected, because the next lines index the first element.
  ASSERT_EQ(outcome.changed.size(), 1u);
  EXPECT_EQ(outcome.changed[0].staff, 2);
  EXPECT_EQ(outcome.changed[0].measure, 1);
  std::vector<std::vector<std::string>> after;
  for (const auto& change : outcome.entries) {
    EXPECT_EQ(change.staff, 2);
    EXPECT_EQ(change.layer, 1);
    after.push_back(change.after.notes);
  }
  // Three entries changed, listed in entry order with the notes they hold after the merge.
  EXPECT_EQ(after, (std::vector<std::vector<std::string>>{
                       {"C3", "G4", "Eb5"}, {"F4", "D5"}, {"Ab2", "Eb3", "Eb4", "C5"}}));
}

// Covers two refusals: a source of two staves, after which MERGE is still disabled, and a merge
// the module turns down when it runs.
TEST_F(ScoreRunTest, RefusalsComeWithTheModulesAlerts) {
  const auto score = run_.Open("duet.json", Example("duet.json"));
  const SourceOutcome two = run_.SetSource(*score, Staves(1, 2, 1, 1));
  EXPECT_FALSE(two.set);
  ASSERT_EQ(two.alerts.size(), 1u);
  EXPECT_EQ(two.alerts[0].title, "Source Set Error");
  const Passage source = Staves(1, 1, 1, 1);
  EXPECT_TRUE(run_.Plan(*score, source, Staves(2, 2, 1, 1), PatternCommand::Merge).disabled);

  // Now a source of one staff is taken, so the next refusal comes from the merge itself, whose
  // destination is measure 2 while the source is measure 1.
  ASSERT_TRUE(run_.SetSource(*score, source).set);
  const CommandOutcome other =
      run_.Carry(run_.Plan(*score, source, Staves(2, 2, 2, 2), PatternCommand::Merge), true);
  EXPECT_EQ(other.answer, 0);
  // One alert, though the refused source raised one earlier: an outcome holds the alerts of its
  // own step.
  ASSERT_EQ(other.alerts.size(), 1u);
  EXPECT_EQ(other.alerts[0].title, "Zenk Tonvex Error");
  // A refused command leaves the document as it was, so neither the cells nor the entries show a
  // change.
  EXPECT_TRUE(other.changed.empty());
  EXPECT_TRUE(other.entries.empty());
}

// The studio keeps the written bytes where the command line saves a file.
TEST_F(ScoreRunTest, WrittenBytesAreTheSavedFile) {
  // One score for each form the reader takes: JSON, plain MusicXML and compressed MusicXML.
  const struct {
    std::string name;
    std::string bytes;
  } cases[] = {
      {"duet.json", Example("duet.json")},
      {"chorale.musicxml",
       InputFile::Read(std::string(ZT_MUSICXML_FIXTURES) + "/chorale.musicxml")},
      {"transposing.mxl", InputFile::Read(std::string(ZT_MUSICXML_FIXTURES) + "/transposing.mxl")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto score = run_.Open(c.name, c.bytes);
    const Passage source = Staves(1, 1, 1, 1);
    ASSERT_TRUE(run_.SetSource(*score, source).set);
    // The merge runs first so that the comparison is made after a command and not just on a
    // freshly opened file. The entries are not asked for, as nothing here reads them.
    run_.Carry(run_.Plan(*score, source, Staves(2, 2, 1, 1), PatternCommand::Merge), false);
    const ScratchFolder scratch;
    const std::string saved = scratch.PathOf("saved" + score->Kind().extension);
    // Save and Written are given the same document with no command between them, so their bytes
    // can be compared directly.
    score->Save(run_.Host().Doc(), saved);
    EXPECT_EQ(run_.Written(*score), InputFile::Read(saved));
  }
}

// The two failures appear at different steps: a missing file is reported by Load as a returned
// reason, while a module that loads but lacks the commands makes Commands throw.
TEST(ScoreRunModule, AModuleThatCannotBeUsedSaysWhy) {
  ScoreRun missing(sim::TheHost(), "/no/such/module.fxt", std::nullopt);
  EXPECT_NE(missing.Load(missing.VersionFor(std::nullopt)), std::nullopt);

  ScoreRun fake(sim::TheHost(), FAKE_MODULE_PATH, std::nullopt);
  ASSERT_EQ(fake.Load(fake.VersionFor(std::nullopt)), std::nullopt);
  try {
    fake.Commands();
    FAIL() << "a module without the four commands was taken";
  } catch (const ProgramError& error) {
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // message begins with the module's path.
    EXPECT_EQ(std::string(error.what()).rfind(FAKE_MODULE_PATH, 0), 0u) << error.what();
  }
}

}  // namespace
}  // namespace hostprogram
