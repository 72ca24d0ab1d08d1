// Guards the studio's API in-process on the module the build made: the
// result of SET SOURCE and a command is the very file the command line
// writes for the same steps, undo gives back the bytes as opened, a
// destination of another rhythm gets the module's alert and changes nothing,
// a refused source greys the commands out, a bad score gets the command
// line's message, and two sessions never see each other's score.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/program/HostProgram.h"
#include "hostprogram/program/HostProgramRun.h"
#include "hostprogram/studio/ScoreRunner.h"
#include "hostprogram/studio/StudioApi.h"

namespace hostprogram {
namespace {

// Read anew on each call. The tests use it both as the file to open and as the bytes expected when
// nothing has changed.
std::string Chorale() {
  return ScratchFolder::Read(std::string(ZT_MUSICXML_FIXTURES) + "/chorale.musicxml");
}

// Calls StudioApi directly, without HTTP. GoogleTest builds a new fixture for each test, so each
// one has its own runner, API and session.
class StudioApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runner_.Start();
    session_ = Body(api_.NewSession())["session"];
  }

  static nlohmann::json Body(const StudioApi::Reply& reply) {
    return nlohmann::json::parse(reply.body);
  }

  // Opens in the fixture's session unless another is given. It checks with EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  nlohmann::json Open(const std::string& name, const std::string& bytes,
                      const std::string& session = "") {
    const auto reply = api_.OpenScore(session.empty() ? session_ : session, name, bytes);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Body(reply);
  }

  // "source" goes to SetSource and anything else to Command; the command's own name is in the
  // body.
  StudioApi::Reply Post(const std::string& what, const nlohmann::json& body,
                        const std::string& session = "") {
    const std::string id = session.empty() ? session_ : session;
    return what == "source" ? api_.SetSource(id, body.dump()) : api_.Command(id, body.dump());
  }

  // The command line's output file for one SET SOURCE and command.
  static std::string CommandLineResult(const std::string& name, const std::string& bytes,
                                       const std::vector<std::string>& arguments) {
    const ScratchFolder scratch;
    const std::string input = scratch.Write(name, bytes);
    // The output keeps the input's extension, so "duet.json" is written to "out.json" and both
    // sides are compared in the same format.
    const std::string output =
        scratch.PathOf("out" + std::filesystem::path(name).extension().string());
    std::vector<std::string> all = {"--score", input, "--output", output};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const auto run = HostProgramRun::With(all);
    EXPECT_EQ(run.status, 0) << run.err;
    return ScratchFolder::Read(output);
  }

  // Declared before api_, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  ScoreRunner runner_{sim::TheHost(), HostProgram::DefaultModulePath(), std::nullopt};
  StudioApi api_{runner_, std::nullopt};
  std::string session_;
};

// Follows one merge from the soprano, staff 1, to the alto, staff 2, through the answer, the file,
// undo and redo. The destination measures are sent backwards as [2, 1], which PassageOf must turn
// into 1 to 2.
TEST_F(StudioApiTest, MergeGivesTheCommandLinesBytesAndUndoTheOriginal) {
  const auto opened = Open("chorale.musicxml", Chorale());
  EXPECT_EQ(opened["staves"][1]["label"], "Alto");
  EXPECT_EQ(opened["measures"].size(), 3u);
  const auto set = Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}));
  ASSERT_TRUE(set["set"]) << set.dump();
  const auto merged =
      Body(Post("command", {{"command", "merge"}, {"staves", {2, 2}}, {"measures", {2, 1}}}));
  ASSERT_TRUE(merged["ran"]) << merged.dump();
  EXPECT_EQ(merged["changed"].size(), 8u);
  EXPECT_EQ(merged["changed"][2]["after"], (nlohmann::json{"D4", "F#4"}));
  const auto& alto = merged["explanation"]["layers"][0];
  EXPECT_EQ(alto["staffLabel"], "Alto");
  EXPECT_EQ(alto["layer"], 1);
  EXPECT_EQ(alto["outcome"], "matched");
  EXPECT_EQ(alto["changedEntries"], 8);
  EXPECT_EQ(alto["changedMeasures"], (nlohmann::json{"1", "2"}));
  EXPECT_EQ(merged["score"]["engraving"]["changed"].size(), 8u);
  EXPECT_TRUE(merged["score"]["canUndo"]);

  // The API names staves by number and the command line by label, yet both must give the same
  // bytes.
  const auto result = api_.Result(session_);
  EXPECT_EQ(result.fileName, "chorale.musicxml");
  EXPECT_EQ(result.body, CommandLineResult("chorale.musicxml", Chorale(),
                                           {"--source", "Soprano", "--source-measures", "1-2",
                                            "--command", "merge", "--staves", "Alto"}));
  // The history holds two states here. The first undo moves from the second to the first, the next
  // finds nothing before it and gets a 409, and redo returns to the merged bytes.
  ASSERT_EQ(api_.Undo(session_).status, 200);
  EXPECT_EQ(api_.Result(session_).body, Chorale());
  EXPECT_EQ(api_.Undo(session_).status, 409);
  ASSERT_EQ(api_.Redo(session_).status, 200);
  EXPECT_EQ(api_.Result(session_).body, result.body);
}

// A JSON score is engraved as MusicXML, but its result must still be the JSON file that the
// command line writes.
TEST_F(StudioApiTest, JsonScoreGivesTheCommandLinesBytes) {
  const std::string duet = ScratchFolder::Read(std::string(ZT_JSON_EXAMPLES) + "/duet.json");
  const auto opened = Open("duet.json", duet);
  EXPECT_EQ(opened["format"], "json");
  EXPECT_NE(opened["engraving"]["after"].get<std::string>().find("<score-partwise"),
            std::string::npos);
  ASSERT_TRUE(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 1}}}))["set"]);
  const auto answer =
      Body(Post("command", {{"command", "differences"}, {"staves", {2, 2}}, {"measures", {1, 1}}}));
  ASSERT_TRUE(answer["ran"]) << answer.dump();
  EXPECT_FALSE(answer["score"]["engraving"]["changed"].empty());
  EXPECT_EQ(api_.Result(session_).body,
            CommandLineResult("duet.json", duet,
                              {"--source", "Violin", "--source-measures", "1", "--command",
                               "differences", "--staves", "Cello"}));
}

// The source has 8 entries and measure 3 of the alto has 1, so the merge cannot pair them. This is
// still an answer with a body, not an HTTP error: "ran" is false and the alert says why.
TEST_F(StudioApiTest, AnotherRhythmGetsTheAlertAndChangesNothing) {
  Open("chorale.musicxml", Chorale());
  ASSERT_TRUE(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}))["set"]);
  const auto answer =
      Body(Post("command", {{"command", "merge"}, {"staves", {2, 2}}, {"measures", {3, 3}}}));
  EXPECT_FALSE(answer["ran"]);
  ASSERT_EQ(answer["alerts"].size(), 1u);
  EXPECT_EQ(answer["alerts"][0]["title"], "Zenk Tonvex Error");
  const auto& alto = answer["explanation"]["layers"][0];
  EXPECT_EQ(alto["outcome"], "entryCountsDiffer");
  EXPECT_EQ(alto["sourceEntries"], 8);
  EXPECT_EQ(alto["destinationEntries"], 1);
  EXPECT_EQ(alto["changedEntries"], 0);
  EXPECT_NE(answer["explanation"]["text"].get<std::string>().find("passed over"),
            std::string::npos);
  // A command that did not run must add no step to the history, or the page would offer an undo
  // that changes nothing.
  EXPECT_FALSE(answer["score"]["canUndo"]);
  EXPECT_EQ(api_.Result(session_).body, Chorale());
}

// A valid source is set first, to show that a refused one also clears it instead of leaving the
// old one in force. The command that follows then gets the 409 for a missing source.
TEST_F(StudioApiTest, SourceOverTwoStavesIsRefusedAndGreysTheCommands) {
  Open("chorale.musicxml", Chorale());
  ASSERT_TRUE(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}))["set"]);
  const auto refused = Body(Post("source", {{"staves", {1, 2}}, {"measures", {1, 1}}}));
  EXPECT_FALSE(refused["set"]);
  EXPECT_EQ(refused["alerts"][0]["title"], "Source Set Error");
  EXPECT_TRUE(refused["score"]["source"].is_null());
  EXPECT_EQ(
      Post("command", {{"command", "merge"}, {"staves", {2, 2}}, {"measures", {1, 2}}}).status,
      409);
}

TEST_F(StudioApiTest, RequestsNamingWhatTheScoreLacksAreRefused) {
  EXPECT_EQ(api_.GetScore("no such session").status, 410);
  EXPECT_EQ(Body(api_.GetScore(session_))["open"], false);
  // The body is well formed, so the 409 can come only from the session having no score yet.
  EXPECT_EQ(Post("source", {{"staves", {1, 1}}, {"measures", {1, 1}}}).status, 409);
  Open("chorale.musicxml", Chorale());
  // In turn: a staff the score lacks, a measure below 1, and staves given as a number instead of a
  // pair.
  for (const auto& body : {nlohmann::json{{"staves", {9, 9}}, {"measures", {1, 1}}},
                           nlohmann::json{{"staves", {1, 1}}, {"measures", {0, 1}}},
                           nlohmann::json{{"staves", 1}, {"measures", {1, 1}}}}) {
    EXPECT_EQ(Post("source", body).status, 400) << body.dump();
  }
  EXPECT_EQ(api_.SetSource(session_, "not json").status, 400);
  // No source was accepted above, yet the status is 400 and not 409, because the command's name is
  // checked before the source.
  EXPECT_EQ(
      Post("command", {{"command", "transpose"}, {"staves", {1, 1}}, {"measures", {1, 1}}}).status,
      400);
}

// Cuts the file after 900 bytes and compares the API's message with the command line's for the
// same bytes. The name is sent with folders in front, which must not show up in the message.
TEST_F(StudioApiTest, BadScoreGetsTheCommandLinesMessage) {
  const std::string broken = Chorale().substr(0, 900);
  const auto reply = api_.OpenScore(session_, "../../etc/broken.musicxml", broken);
  ASSERT_EQ(reply.status, 422);
  const ScratchFolder scratch;
  const std::string path = scratch.Write("broken.musicxml", broken);
  const auto run = HostProgramRun::With({"--score", path});
  ASSERT_EQ(run.status, 1);
  // The command line puts "error: " in front and names the file by its full path. Both are trimmed
  // until only the bare file name is left, which is what the API was given to work with.
  std::string expected = run.err.substr(std::string("error: ").size());
  expected.erase(expected.find(path), path.size() - std::string("broken.musicxml").size());
  EXPECT_EQ(Body(reply)["error"].get<std::string>() + "\n", expected);
  EXPECT_EQ(Body(api_.GetScore(session_))["open"], false);
}

// Both sessions open the same file, so anything that leaked from one to the other would show: the
// source set in the first must be absent in the second, and the merge must change only the first
// one's bytes.
TEST_F(StudioApiTest, SessionsStayApart) {
  const std::string other = Body(api_.NewSession())["session"];
  Open("chorale.musicxml", Chorale());
  Open("chorale.musicxml", Chorale(), other);
  ASSERT_TRUE(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}))["set"]);
  EXPECT_TRUE(Body(api_.GetScore(other))["source"].is_null());
  // The other session has a score but no source of its own, hence 409.
  EXPECT_EQ(Post("command", {{"command", "merge"}, {"staves", {2, 2}}, {"measures", {1, 2}}}, other)
                .status,
            409);
  ASSERT_TRUE(Body(
      Post("command", {{"command", "merge"}, {"staves", {2, 2}}, {"measures", {1, 2}}}))["ran"]);
  EXPECT_EQ(api_.Result(other).body, Chorale());
  EXPECT_NE(api_.Result(session_).body, Chorale());
}

TEST(StudioFileName, OnlyTheLastPartOfANameAndSafeLettersAreKept) {
  EXPECT_EQ(StudioApi::SafeFileName("../../etc/passwd"), "passwd");
  EXPECT_EQ(StudioApi::SafeFileName("C:\\scores\\Old 100th (SATB).musicxml"),
            "Old 100th (SATB).musicxml");
  EXPECT_EQ(StudioApi::SafeFileName("..hidden.json"), "hidden.json");
  // Four characters are replaced one for one: the quote, the semicolon and both angle brackets.
  // The semicolon and the bracket next to it give the double underscore.
  EXPECT_EQ(StudioApi::SafeFileName("a\"b;<c>.xml"), "a_b__c_.xml");
  EXPECT_EQ(StudioApi::SafeFileName(""), "score");
}

}  // namespace
}  // namespace hostprogram
