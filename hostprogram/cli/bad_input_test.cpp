// Guards the host program against acting on input it cannot use: a score
// file that cannot be read, a staff, measure or pitch name the score lacks,
// a command line it does not understand, an output it cannot write, and a
// module it cannot load. Each case gives its message, a nonzero exit status
// and no output file; the program never gets as far as changing anything.
// The score file is never the output, under whatever name it is given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "hostprogram/cli/HostProgramRun.h"
#include "hostprogram/common/ScratchFolder.h"

namespace hostprogram {
namespace {

using ::testing::HasSubstr;

// Two staves over two measures, with entries in measure 1 alone. The expected messages quote its
// staff names and measure numbers, so a change here changes them too.
constexpr const char* kScore = R"({
  "measureCount": 2,
  "staves": [
    {"number": 1, "name": "Violin", "cells": [
      {"measure": 1, "entries": [{"duration": 2048, "notes": ["F4", "A4"]}, {"duration": 2048, "rest": true}]}]},
    {"number": 2, "name": "Viola", "cells": [
      {"measure": 1, "entries": [{"duration": 2048, "notes": ["C4"]}, {"duration": 2048, "notes": ["D4"]}]}]}
  ]
})";

// One way to go wrong and the answer expected. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct BadInput {
  const char* name;
  std::vector<std::string> arguments;  // "SCORE" and "OUT" stand for the two files' paths
  const char* scoreText;               // written to the score file when not null
  // 1 in every row but the one whose module cannot be loaded, which expects 2.
  int status;
  const char* message;  // expected in the error output, "SCORE" for the score's path
};

// A complete merge of staff 1 into staff 2, which most rows bend at one point. Each option is
// directly followed by its value, as Merge relies on. It must stay above kBadInputs, which copies
// it while the file's globals are being set up in order.
const std::vector<std::string> kMerge = {"--score", "SCORE",    "--command", "merge",    "--source",
                                         "1",       "--staves", "2",         "--output", "OUT"};

// Adds options at the end of kMerge. To change one that kMerge already has, use Merge, as this
// would give it twice.
std::vector<std::string> MergeWith(std::vector<std::string> more) {
  std::vector<std::string> arguments = kMerge;
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Changes the value that follows option, so Merge("--source", "3") asks for source staff 3 and
// leaves the rest alone. The option must be one that kMerge holds; for another the list comes back
// unchanged. Stopping one short of the end keeps the access to the value inside the list.
std::vector<std::string> Merge(const std::string& option, const std::string& value) {
  std::vector<std::string> arguments = kMerge;
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == option) arguments[i + 1] = value;
  }
  return arguments;
}

const BadInput kBadInputs[] = {
    {"malformed_score", kMerge, "{\n  \"measureCount\": 2,\n  \"staves\": [\n}", 1,
     "error: SCORE: line 4, column 1: syntax error while parsing value - unexpected '}'"},
    {"missing_score", kMerge, nullptr, 1, "error: SCORE: no such file"},
    {"unknown_field", kMerge, R"({"measureCount": 2, "stave": []})", 1,
     "error: SCORE: stave: unknown field"},
    {"measure_outside_the_score", kMerge,
     R"({"measureCount": 1, "staves": [{"number": 1, "cells": [{"measure": 2, "entries": []}]}]})",
     1, "error: SCORE: staff 1, measure 2, layer 1: measure 2 is outside the score (measures 1-1)"},
    {"unreadable_pitch", kMerge,
     R"({"measureCount": 1, "staves": [{"number": 1, "cells": [{"measure": 1, "entries": [{"duration": 1, "notes": ["C4", "H4"]}]}]}]})",
     1, "error: SCORE: staff 1, measure 1, layer 1, entry 1: \"H4\" is not a pitch name"},
    {"entries_out_of_time_order", kMerge,
     R"({"measureCount": 1, "staves": [
       {"number": 1, "cells": [{"measure": 1, "entries": [{"duration": 1024, "notes": ["C4"]},
         {"duration": 1024, "notes": ["D4"]}, {"duration": 1024, "notes": ["E4"]}]}]},
       {"number": 2, "cells": [{"measure": 1, "entries": [{"duration": 1024, "notes": ["C3"]},
         {"duration": 1024, "position": 3072, "notes": ["E3"]}, {"duration": 1024, "position": 1024, "notes": ["G3"]}]}]}]})",
     1,
     "error: SCORE: staff 2, measure 1, layer 1, entry 3: starts at 1024, before entry 2 at 3072; "
     "a "
     "layer lists its entries in time order, each starting where the one before ends or later"},
    {"source_staff_outside", Merge("--source", "3"), kScore, 1,
     "error: --source 3: the score has no staff \"3\" (its staves: 1 Violin, 2 Viola)"},
    {"destination_staff_outside", Merge("--staves", "Viola-Cello"), kScore, 1,
     "error: --staves Viola-Cello: the score has no staff \"Cello\""},
    {"staves_backwards", Merge("--staves", "2-1"), kScore, 1,
     "error: --staves 2-1: the first staff comes after the last in score order"},
    {"source_measure_outside", MergeWith({"--source-measures", "1-3"}), kScore, 1,
     "error: --source-measures 1-3: the score has no measure \"3\" (its measures: 1-2)"},
    {"destination_measure_outside", MergeWith({"--measures", "0"}), kScore, 1,
     "error: --measures 0: the score has no measure \"0\""},
    {"negative_position", MergeWith({"--start", "-1"}), kScore, 1,
     "error: --start -1: must be a whole number from 0 to 2147483647"},
    {"unknown_command", Merge("--command", "unite"), kScore, 1,
     "error: --command unite: no such command (the commands: differences, merge, unisons)"},
    {"command_without_destination",
     {"--score", "SCORE", "--command", "merge", "--source", "1"},
     kScore,
     1,
     "error: --command: needs --staves (the destination staves)"},
    {"output_without_score",
     {"--output", "OUT"},
     nullptr,
     1,
     "error: --output: needs --score (the score file to load)"},
    {"unknown_option",
     {"--scores", "SCORE"},
     kScore,
     1,
     "error: --scores: no such option; did you mean --score?"},
    {"output_of_another_kind", Merge("--output", "out.xml"), kScore, 1,
     "error: out.xml: a JSON score is written to a name ending in .json"},
    {"output_in_a_missing_folder", Merge("--output", "no/such/folder/out.json"), kScore, 1,
     "error: no/such/folder/out.json: cannot be written: there is no folder no/such/folder"},
    {"score_of_unknown_kind", Merge("--score", "score.txt"), nullptr, 1,
     "error: score.txt: not a score file name: the name must end in .json"},
    {"score_is_a_folder", Merge("--score", "."), nullptr, 1,
     "error: .: is a folder, not a score file"},
    {"pictures_without_a_command",
     {"--score", "SCORE", "--pictures", "pictures"},
     kScore,
     1,
     "error: --pictures: needs --command (the pattern command whose changes the pictures show)"},
    {"staff_list_without_score",
     {"--list-staves"},
     nullptr,
     1,
     "error: --list-staves: needs --score (the score file whose staves to list)"},
    {"staff_list_with_a_command", MergeWith({"--list-staves"}), kScore, 1,
     "error: --list-staves: lists the score's staves only; leave out --command or --list-staves"},
#ifndef _WIN32
    // A folder that takes no new file whatever its permissions say, refused
    // before the score (here malformed) is read.
    {"output_in_a_folder_that_takes_no_file", Merge("--output", "/proc/out.json"),
     "{\"measureCount\": 2,", 1,
     "error: /proc/out.json: cannot be written: No such file or directory"},
#endif
    {"bad_host_version", MergeWith({"--host-version", "0x1234567890"}), kScore, 1,
     "error: --host-version 0x1234567890: not a 32-bit version word (decimal or 0x hex)"},
    {"no_module", MergeWith({"--module", "no-such-module.fxt"}), kScore, 2,
     "error: no-such-module.fxt: the module cannot be loaded: "},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BadInput. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

// Carries only the parameter type; the test body makes a scratch folder for each case, so no case
// sees another's files.
class BadInputRun : public ::testing::TestWithParam<BadInput> {};

// Fills in the two paths, runs the program once and checks the three things a refusal owes: its
// status, its message, and that no command ran and no output was left.
TEST_P(BadInputRun, GivesItsMessageANonzeroStatusAndNoOutputFile) {
  const ScratchFolder folder;
  const BadInput& input = GetParam();
  const std::string score = folder.PathOf("score.json");
  // With no text the file is not made, though its path is still passed on; the case of the missing
  // score depends on that.
  if (input.scoreText != nullptr) folder.Write("score.json", input.scoreText);
  std::vector<std::string> arguments;
  // Only an argument that is exactly one of the two words is replaced, so names such as
  // "score.txt" and "out.xml" go to the program as they stand.
  for (const auto& argument : input.arguments) {
    arguments.push_back(argument == "SCORE" ? score
                        : argument == "OUT" ? folder.PathOf("out.json")
                                            : argument);
  }
  const auto run = HostProgramRun::With(arguments);
  EXPECT_EQ(run.status, input.status) << run.out << run.err;
  std::string message = input.message;
  // Replaces the first mention only, which is enough as no row names the score twice. The 5 is the
  // length of "SCORE".
  if (const auto at = message.find("SCORE"); at != std::string::npos) message.replace(at, 5, score);
  EXPECT_THAT(run.err, HasSubstr(message));
  // PatternJob prints "After:" once the module's command has come back, so its absence shows that
  // none got that far.
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("After:"))) << "a command ran";
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("out.json")));
  // This output is given as a bare name in one row, so it would land in the working directory and
  // not in the scratch folder.
  EXPECT_FALSE(std::filesystem::exists("out.xml"));
}

// Names each case after its row, so that a failure points at the row and one case can be run by
// itself.
INSTANTIATE_TEST_SUITE_P(Cases, BadInputRun, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// The score file given as the output under other names: each is refused
// before the score is read (the score is malformed, and its syntax error is
// not what is said), naming both files, and the score stays as it was.
TEST(ScoreAsOutput, IsRefusedUnderEveryNameBeforeTheScoreIsRead) {
  const ScratchFolder folder;
  const std::string bad = "{\"measureCount\": 2,";
  const std::string score = folder.Write("score.json", bad);
  // The folder has to exist, or a path through "sub/.." would not lead back to the score on every
  // platform.
  std::filesystem::create_directory(folder.PathOf("sub"));
  // Three spellings of one path. Comparing the text of the names would catch only the first.
  std::vector<std::string> outputs = {
      score,
      folder.PathOf("sub/../score.json"),
      folder.PathOf(".") + "/score.json",
  };
#ifndef _WIN32
  // Links need other means than tidying the path: the symbolic link has to be followed, and the
  // hard link is a second name of equal standing, which only the identity of the file gives away.
  std::filesystem::create_symlink(score, folder.PathOf("link.json"));
  std::filesystem::create_hard_link(score, folder.PathOf("hard.json"));
  outputs.push_back(folder.PathOf("link.json"));
  outputs.push_back(folder.PathOf("hard.json"));
#endif
  for (const auto& output : outputs) {
    const auto run = HostProgramRun::With({"--score", score, "--command", "merge", "--source", "1",
                                           "--staves", "1", "--output", output});
    EXPECT_EQ(run.status, 1) << output;
    // Compares the whole error output, so a second message, such as the score's syntax error,
    // would fail the test.
    EXPECT_EQ(run.err, "error: " + output + ": names the score file " + score +
                           " itself; the input is never written over: write the result to "
                           "another file\n");
    // Checked after each run, so that a failure names the output that did the damage.
    EXPECT_EQ(ScratchFolder::Read(score), bad) << output;
  }
#ifndef _WIN32
  // Had the output been put in place by renaming a new file over the link, the score would still
  // read the same, and only the kind of the file would show it.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.PathOf("link.json")));
#endif
}

}  // namespace
}  // namespace hostprogram
