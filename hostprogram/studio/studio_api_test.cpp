// Guards the studio's API in-process on the module the build made: the
// result of SET SOURCE and a command is the very file the command line
// writes for the same steps, undo gives back the bytes as opened, a
// destination of another rhythm gets the module's alert and changes nothing,
// a refused source greys the commands out, a bad score gets the command
// line's message, a body of the wrong kind is refused with its reason, and
// two sessions never see each other's score.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hostprogram/cli/HostProgramRun.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/run/ScoreRun.h"
#include "hostprogram/studio/ScoreRunner.h"
#include "hostprogram/studio/StudioApi.h"

namespace hostprogram {
namespace {

// Read anew on each call. The tests use it both as the file to open and as the bytes expected when
// nothing has changed.
std::string Chorale() {
  return ScratchFolder::Read(std::string(ZT_MUSICXML_FIXTURES) + "/chorale.musicxml");
}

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

  ScoreRunner runner_{sim::TheHost(), ScoreRun::DefaultModulePath(), std::nullopt};
  StudioApi api_{runner_, std::nullopt};
  std::string session_;
};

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
  EXPECT_FALSE(merged["changed"][2].contains("concert"));
  const auto& alto = merged["explanation"]["layers"][0];
  EXPECT_EQ(alto["staffLabel"], "Alto");
  EXPECT_EQ(alto["layer"], 1);
  EXPECT_EQ(alto["outcome"], "matched");
  EXPECT_EQ(alto["changedEntries"], 8);
  EXPECT_EQ(alto["changedMeasures"], (nlohmann::json{"1", "2"}));
  EXPECT_EQ(merged["score"]["engraving"]["changed"].size(), 8u);
  EXPECT_TRUE(merged["score"]["canUndo"]);

  const auto result = api_.Result(session_);
  EXPECT_EQ(result.fileName, "chorale.musicxml");
  EXPECT_EQ(result.body, CommandLineResult("chorale.musicxml", Chorale(),
                                           {"--source", "Soprano", "--source-measures", "1-2",
                                            "--command", "merge", "--staves", "Alto"}));
  ASSERT_EQ(api_.Undo(session_).status, 200);
  EXPECT_EQ(api_.Result(session_).body, Chorale());
  EXPECT_EQ(api_.Undo(session_).status, 409);
  ASSERT_EQ(api_.Redo(session_).status, 200);
  EXPECT_EQ(api_.Result(session_).body, result.body);
}

// The score opened for one call serves the next only while no command has
// changed its document: a command after an undo runs on the score as the
// undo left it.
TEST_F(StudioApiTest, ACommandAfterAnUndoRunsOnTheUndoneScore) {
  Open("chorale.musicxml", Chorale());
  ASSERT_TRUE(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}))["set"]);
  // DIFFERENCES, which a second run on its own result changes again.
  const nlohmann::json command = {
      {"command", "differences"}, {"staves", {2, 2}}, {"measures", {1, 2}}};
  ASSERT_TRUE(Body(Post("command", command))["ran"]);
  const std::string once = api_.Result(session_).body;
  ASSERT_EQ(api_.Undo(session_).status, 200);
  ASSERT_TRUE(Body(Post("command", command))["ran"]);
  EXPECT_EQ(api_.Result(session_).body, once);
  ASSERT_EQ(api_.Undo(session_).status, 200);
  EXPECT_EQ(api_.Result(session_).body, Chorale());
}

// The engraving of a state as the page holds it: {after, before}.
struct Held {
  uint64_t version;
  std::string after;
  std::optional<std::string> before;
};

Held HeldOf(const nlohmann::json& engraving) {
  return {engraving["version"], engraving["after"],
          engraving["before"].is_null() ? std::nullopt
                                        : std::optional<std::string>(engraving["before"])};
}

// The page's work on an answer's patch (the chorale's engraving is ASCII,
// so its UTF-16 units are bytes).
std::string Patched(const Held& held, const nlohmann::json& patch) {
  const std::string& base = patch["from"] == "after" ? held.after : held.before.value();
  const size_t at = patch["at"];
  return base.substr(0, at) + patch["insert"].get<std::string>() +
         base.substr(at + patch["remove"].get<size_t>());
}

// Each answer that changes the score carries the engraving as the change
// from the version before it, which the page turns into what GET /api/score
// gives whole; the whole engraving never comes again.
TEST_F(StudioApiTest, AnswersCarryTheEngravingAsTheChangeFromTheVersionBefore) {
  const auto opened = Open("chorale.musicxml", Chorale());
  Held held = HeldOf(opened["engraving"]);
  EXPECT_EQ(held.after.find(" id=\"score-"), std::string::npos);
  EXPECT_EQ(opened["engraving"]["afterIds"], "score-");
  const auto follow = [&](const nlohmann::json& state, const std::string& step) {
    const auto& engraving = state["engraving"];
    EXPECT_FALSE(state.contains("measures")) << step << ": the layout stays as opened";
    EXPECT_EQ(engraving["base"], held.version) << step;
    const auto whole = Body(api_.GetScore(session_))["engraving"];
    EXPECT_EQ(engraving["version"], whole["version"]) << step;
    EXPECT_EQ(Patched(held, engraving["after"]), whole["after"]) << step;
    EXPECT_LT(engraving["after"]["insert"].get<std::string>().size(), held.after.size() / 3)
        << step;
    if (!whole["before"].is_null()) {
      EXPECT_EQ(Patched(held, engraving["before"]), whole["before"]) << step;
    }
    EXPECT_EQ(engraving["changed"], whole["changed"]) << step;
    held = HeldOf(whole);
  };
  follow(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}))["score"], "source");
  const auto merged =
      Body(Post("command", {{"command", "merge"}, {"staves", {2, 2}}, {"measures", {1, 2}}}));
  EXPECT_EQ(merged["score"]["engraving"]["afterIds"], "after-");
  EXPECT_EQ(merged["score"]["engraving"]["changed"][0].get<std::string>().rfind("after-", 0), 0u);
  follow(merged["score"], "merge");
  follow(Body(api_.Undo(session_)), "undo");
  follow(Body(api_.Redo(session_)), "redo");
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

// Two parts of one measure at three divisions to a quarter: triplet eighths,
// then three quarters. The document counts 3072 to a quarter, so a position
// of the API, 1024 to a quarter, is converted as the command line converts
// its --start and --end (beat 2 is 3072 in the document, not 1024).
std::string Triplets() {
  return ScratchFolder::Read(std::string(ZT_STUDIO_FIXTURES) + "/triplets.musicxml");
}

// A passage from a position in its first measure to one in its last, as the
// page selects from a note to a note: SET SOURCE and MERGE on such passages
// give the bytes the command line writes with the same --source-start,
// --source-end, --start and --end, and the source keeps its positions.
TEST_F(StudioApiTest, PositionsInMeasuresGiveTheCommandLinesBytes) {
  const struct {
    const char* name;
    std::string bytes;
    nlohmann::json source;
    nlohmann::json destination;
    std::vector<std::string> arguments;
    const char* sourceText;
    int changed;
  } cases[] = {
      {"chorale.musicxml",
       Chorale(),
       {{"staves", {1, 1}}, {"measures", {1, 2}}, {"start", 1024}, {"end", 3071}},
       {{"staves", {3, 3}}, {"measures", {1, 2}}, {"start", 1024}, {"end", 3071}},
       {"--source", "Soprano", "--source-measures", "1-2", "--source-start", "1024", "--source-end",
        "3071", "--command", "merge", "--staves", "Tenor", "--start", "1024", "--end", "3071"},
       "Soprano, measures 1-2, from position 1024, to position 3071",
       6},
      {"triplets.musicxml",
       Triplets(),
       {{"staves", {1, 1}}, {"measures", {1, 1}}, {"start", 1024}, {"end", 3071}},
       {{"staves", {2, 2}}, {"measures", {1, 1}}, {"start", 1024}, {"end", 3071}},
       {"--source", "Flute", "--source-start", "1024", "--source-end", "3071", "--command", "merge",
        "--staves", "Oboe", "--start", "1024", "--end", "3071"},
       "Flute, measure 1, from position 1024, to position 3071",
       2},
  };
  for (const auto& c : cases) {
    Open(c.name, c.bytes);
    const auto set = Body(Post("source", c.source));
    ASSERT_TRUE(set["set"]) << c.name << ": " << set.dump();
    EXPECT_EQ(set["text"], c.sourceText) << c.name;
    EXPECT_EQ(set["score"]["source"]["start"], 1024) << c.name;
    EXPECT_EQ(set["score"]["source"]["end"], 3071) << c.name;
    nlohmann::json command = c.destination;
    command["command"] = "merge";
    const auto merged = Body(Post("command", command));
    ASSERT_TRUE(merged["ran"]) << c.name << ": " << merged.dump();
    EXPECT_EQ(merged["explanation"]["layers"][0]["changedEntries"], c.changed) << c.name;
    EXPECT_EQ(api_.Result(session_).body, CommandLineResult(c.name, c.bytes, c.arguments))
        << c.name;
  }
}

// A file's kind comes from its extension, case ignored, for opening and for
// the type of the saved result alike.
TEST_F(StudioApiTest, ExtensionsInAnyCaseTellTheKind) {
  const std::string duet = ScratchFolder::Read(std::string(ZT_JSON_EXAMPLES) + "/duet.json");
  const struct {
    const char* name;
    const std::string& bytes;
    const char* format;
    std::string type;
  } cases[] = {
      {"DUET.JSON", duet, "json", StudioApi::Reply().contentType},
      {"Duet.Json", duet, "json", StudioApi::Reply().contentType},
      {"CHORALE.MUSICXML", Chorale(), "musicxml", "application/vnd.recordare.musicxml+xml"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.name, c.bytes)["format"], c.format) << c.name;
    const auto result = api_.Result(session_);
    EXPECT_EQ(result.contentType, c.type) << c.name;
    EXPECT_EQ(result.body, c.bytes) << c.name;
  }
}

TEST_F(StudioApiTest, StavesAreNamedAsMusiciansKnowThem) {
  const auto opened =
      Open("same_names.musicxml",
           ScratchFolder::Read(std::string(ZT_STUDIO_FIXTURES) + "/same_names.musicxml"));
  std::vector<std::string> labels;
  for (const auto& staff : opened["staves"]) labels.push_back(staff["label"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"Trombone 1", "Trombone 2", "Piano, upper staff",
                                              "Piano, lower staff"}));
  const auto set = Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}));
  EXPECT_EQ(set["text"], "Trombone 1, measures 1-2");
  const auto merged =
      Body(Post("command", {{"command", "merge"}, {"staves", {2, 3}}, {"measures", {1, 2}}}));
  ASSERT_TRUE(merged["ran"]) << merged.dump();
  EXPECT_EQ(merged["destination"], "Trombone 2 to Piano, upper staff, measures 1-2");
  EXPECT_EQ(merged["changed"][0]["staffLabel"], "Trombone 2");
  EXPECT_EQ(merged["explanation"]["layers"][0]["staffLabel"], "Trombone 2");
  const std::string why = merged["explanation"]["text"];
  EXPECT_NE(why.find("layer 1: Trombone 2, Piano, upper staff have the source's rhythm"),
            std::string::npos)
      << why;
}

// A transposing staff's changes read as the staff writes them, a major 2nd
// above concert pitch on the B flat clarinet and from measure 3 a minor 3rd
// (as the fixture changes its transposition), with concert pitch beside.
TEST_F(StudioApiTest, ChangesOfATransposingStaffAreInWrittenPitch) {
  Open("transposing_parts.musicxml",
       ScratchFolder::Read(std::string(ZT_MUSICXML_FIXTURES) + "/transposing_parts.musicxml"));
  ASSERT_TRUE(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 3}}}))["set"]);
  const auto merged =
      Body(Post("command", {{"command", "merge"}, {"staves", {2, 2}}, {"measures", {1, 3}}}));
  ASSERT_TRUE(merged["ran"]) << merged.dump();
  const auto& changed = merged["changed"];
  ASSERT_EQ(changed.size(), 12u);
  EXPECT_EQ(changed[0]["measureLabel"], "1");
  EXPECT_EQ(changed[0]["before"], (nlohmann::json{"A4"}));
  EXPECT_EQ(changed[0]["after"], (nlohmann::json{"A4", "C#5"}));
  EXPECT_EQ(changed[0]["concert"]["before"], (nlohmann::json{"G4"}));
  EXPECT_EQ(changed[0]["concert"]["after"], (nlohmann::json{"G4", "B4"}));
  EXPECT_EQ(changed[8]["measureLabel"], "3");
  EXPECT_EQ(changed[8]["after"], (nlohmann::json{"G4", "Bb4"}));
  EXPECT_EQ(changed[8]["concert"]["after"], (nlohmann::json{"E4", "G4"}));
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
  EXPECT_EQ(Post("source", {{"staves", {1, 1}}, {"measures", {1, 1}}}).status, 409);
  Open("chorale.musicxml", Chorale());
  for (const auto& body : {nlohmann::json{{"staves", {9, 9}}, {"measures", {1, 1}}},
                           nlohmann::json{{"staves", {1, 1}}, {"measures", {0, 1}}}}) {
    EXPECT_EQ(Post("source", body).status, 400) << body.dump();
  }
}

// A body whose fields are of the wrong kind: each is refused with 400 and
// its reason, whichever call it goes to; none fails the studio (500), and a
// number beyond the staff and measure numbers names no other staff.
struct BadBody {
  const char* what;
  std::string body;
  bool command;  // sent to /api/command, else /api/source
};

const BadBody kBadBodies[] = {
    {"not json", "not json", false},
    {"empty", "", false},
    {"null", "null", true},
    {"an array", "[1, 1]", false},
    {"a string", "\"merge\"", true},
    {"a byte that is no UTF-8", "{\"command\": \"merge\xE9\"}", true},
    {"command a number", R"({"command": 5, "staves": [2, 2], "measures": [1, 2]})", true},
    {"command null", R"({"command": null, "staves": [2, 2], "measures": [1, 2]})", true},
    {"command in a list", R"({"command": ["merge"], "staves": [2, 2], "measures": [1, 2]})", true},
    {"command missing", R"({"staves": [2, 2], "measures": [1, 2]})", true},
    {"command unknown", R"({"command": "transpose", "staves": [2, 2], "measures": [1, 2]})", true},
    {"staves a number", R"({"staves": 1, "measures": [1, 1]})", false},
    {"staves missing", R"({"measures": [1, 1]})", false},
    {"one staff", R"({"staves": [1], "measures": [1, 1]})", false},
    {"three staves", R"({"staves": [1, 1, 1], "measures": [1, 1]})", false},
    {"staves as text", R"({"staves": ["1", "1"], "measures": [1, 1]})", false},
    {"staves as fractions", R"({"staves": [1.5, 1.5], "measures": [1, 1]})", false},
    {"staves null", R"({"staves": [null, null], "measures": [1, 1]})", false},
    {"staff beyond 32 bits", R"({"staves": [4294967297, 4294967297], "measures": [1, 1]})", false},
    {"measure beyond 32 bits", R"({"staves": [1, 1], "measures": [4294967297, 4294967297]})",
     false},
    {"negative staff", R"({"staves": [-1, 1], "measures": [1, 1]})", false},
    {"measures an object", R"({"staves": [1, 1], "measures": {"first": 1}})", false},
    {"measure of a command beyond 16 bits",
     R"({"command": "merge", "staves": [2, 2], "measures": [65537, 65537]})", true},
    {"start negative", R"({"staves": [1, 1], "measures": [1, 2], "start": -1})", false},
    {"start a fraction", R"({"staves": [1, 1], "measures": [1, 2], "start": 1.5})", false},
    {"start as text", R"({"staves": [1, 1], "measures": [1, 2], "start": "1024"})", false},
    {"start null", R"({"staves": [1, 1], "measures": [1, 2], "start": null})", false},
    {"end beyond 31 bits", R"({"staves": [1, 1], "measures": [1, 2], "end": 2147483648})", false},
    {"end beyond 64 bits",
     R"({"command": "merge", "staves": [2, 2], "measures": [1, 2], "end": 18446744073709551615})",
     true},
    {"end in a list",
     R"({"command": "merge", "staves": [2, 2], "measures": [1, 2], "end": [3071]})", true},
    {"start after end in one measure",
     R"({"command": "merge", "staves": [2, 2], "measures": [1, 1], "start": 2048, "end": 1023})",
     true},
};

TEST_F(StudioApiTest, BodiesOfTheWrongKindAreRefusedWithTheirReason) {
  Open("chorale.musicxml", Chorale());
  ASSERT_TRUE(Body(Post("source", {{"staves", {1, 1}}, {"measures", {1, 2}}}))["set"]);
  for (const auto& c : kBadBodies) {
    const auto reply =
        c.command ? api_.Command(session_, c.body) : api_.SetSource(session_, c.body);
    EXPECT_EQ(reply.status, 400) << c.what << ": " << reply.body;
    const auto answer = nlohmann::json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer["error"].is_string()) << c.what << ": " << reply.body;
  }
  const auto state = Body(api_.GetScore(session_));
  EXPECT_FALSE(state["canUndo"]);
  EXPECT_EQ(state["source"]["staves"], (nlohmann::json{1, 1}));
}

// A score file that cannot be read, and what the command line says of it:
// its message names the file and the place, and a byte of the file that is
// no UTF-8, which the command line prints as it is, comes as U+FFFD.
struct BadScore {
  const char* what;
  std::string name;
  std::string bytes;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST_F(StudioApiTest, BadScoreGetsTheCommandLinesMessage) {
  const std::string duet = ScratchFolder::Read(std::string(ZT_JSON_EXAMPLES) + "/duet.json");
  const std::vector<BadScore> cases = {
      {"cut short", "broken.musicxml", Chorale().substr(0, 900)},
      {"a Latin-1 letter in a part name", "latin.musicxml",
       Replaced(Chorale(), "<part-name>Soprano", "<part-name>Sopr\xE9no")},
      {"a Latin-1 letter in a staff name", "latin.json",
       Replaced(duet, "\"Violin\"", "\"Viol\xE9n\"")},
  };
  for (const auto& c : cases) {
    const auto reply = api_.OpenScore(session_, "../../etc/" + c.name, c.bytes);
    ASSERT_EQ(reply.status, 422) << c.what << ": " << reply.body;
    const ScratchFolder scratch;
    const std::string path = scratch.Write(c.name, c.bytes);
    const auto run = HostProgramRun::With({"--score", path});
    ASSERT_EQ(run.status, 1) << c.what;
    std::string expected = run.err.substr(std::string("error: ").size());
    expected.erase(expected.find(path), path.size() - c.name.size());
    EXPECT_EQ(Body(reply)["error"].get<std::string>() + "\n",
              Replaced(expected, "\xE9", "\xEF\xBF\xBD"))
        << c.what;
    EXPECT_EQ(Body(api_.GetScore(session_))["open"], false) << c.what;
  }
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
  EXPECT_EQ(StudioApi::SafeFileName("a\"b;<c>.xml"), "a_b__c_.xml");
  EXPECT_EQ(StudioApi::SafeFileName(""), "score");
  EXPECT_EQ(StudioApi::SafeFileName("...."), "score");
}

// A name too long is cut to its start and its extension; no cut leaves it
// hidden (a leading dot) or empty.
TEST(StudioFileName, ALongNameKeepsItsStartAndExtensionAndIsNeverHidden) {
  const size_t most = StudioApi::kMostNameLength;
  const std::string dots(200, '.');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(200, 'a') + ".musicxml", std::string(most - 9, 'a') + ".musicxml"},
      {"x" + dots + "y.json", "x" + std::string(most - 6, '.') + ".json"},
      {dots + "song.json", "song.json"},
      {dots + std::string(200, 's') + ".json", std::string(most - 5, 's') + ".json"},
      {"a." + std::string(200, 'b'), "a." + std::string(most - 2, 'b')},
      {"a" + dots, "a" + std::string(most - 1, '.')},
      {"a." + std::string(most - 1, 'x'), std::string(most - 1, 'x')},
  };
  for (const auto& [name, expected] : cases) {
    const std::string safe = StudioApi::SafeFileName(name);
    EXPECT_EQ(safe, expected) << name;
    EXPECT_LE(safe.size(), most) << name;
  }
}

}  // namespace
}  // namespace hostprogram
