// Guards opening a JSON score straight into the document against building
// another document than the whole score builds: a file that gives a
// staff's settings, its number, the keys or the counts after the cells they
// bear on, names escaped, staves without cells, cells without entries.
// Also against taking in a file that the whole score's reading refuses, or
// refusing it with other words: entries out of time order among them.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/json/JsonScoreFile.h"
#include "hostprogram/run/JsonOpenedScore.h"
#include "simhost/Document.h"

namespace hostprogram {
namespace {

// Everything a document holds, as text: the staves in order, every record
// byte for byte, every cell's entries field for field, the layers.
std::string DocumentText(const sim::Document& document) {
  // The result is compared as one string, so the order of the walks below counts as much as the
  // values do.
  std::ostringstream text;
  // Staves are printed in score order, so two documents with the same staves in another order give
  // different texts.
  for (const uint16_t staff : document.ScoreOrder()) text << "staff " << staff << "\n";
  for (const auto kind : {sim::RecordKind::Measure, sim::RecordKind::Staff,
                          sim::RecordKind::StaffSpec, sim::RecordKind::CellDetail}) {
    // Each key found is the starting point for the next search, and an empty result ends the walk.
    // The loop depends on After giving a key beyond the one passed in.
    for (auto key = document.Records().After(kind, {0, 0, INT32_MIN}); key;
         key = document.Records().After(kind, *key)) {
      // The kind is printed as its number, which keeps equal keys of two kinds apart in the text.
      text << "record " << static_cast<int>(kind) << " " << key->first << " " << key->second << " "
           << key->third << ":";
      // A uint8_t would be streamed as a character, so int{byte} is needed to get the number. Find
      // is dereferenced unchecked because After has just named this key.
      for (const uint8_t byte : *document.Records().Find(kind, *key)) text << " " << int{byte};
      text << "\n";
    }
  }
  document.ForEachCell(
      [&](const sim::CellAddress& address, const std::vector<sim::Entry>& entries) {
        // The address is printed before the entries, so a cell visited with no entries still
        // leaves a line.
        text << address.ToString() << "\n";
        for (const auto& entry : entries) {
          // Entry numbers are part of the text, as note ids are below, so both ways of opening
          // must number alike and not merely produce the same music.
          text << "  " << entry.entryNumber << " " << entry.duration << " " << entry.measurePosition
               << " " << entry.entryFlags << " " << entry.entryFlags2;
          for (const auto& note : entry.notes) {
            text << " [" << note.pitchWord1 << " " << note.pitchWord2 << " " << note.noteId << " "
                 << note.noteFlags << "]";
          }
          text << "\n";
        }
      });
  text << "layers " << document.MaxLayers();
  // All 32 layers are asked, whatever MaxLayers says, so a shown flag that differs above the layer
  // count is noticed too.
  for (uint16_t layer = 0; layer < 32; ++layer) text << (document.LayerShown(layer) ? " +" : " -");
  return text.str();
}

// The way the program opens a JSON score file: straight into the document
// where it can.
std::unique_ptr<JsonOpenedScore> OpenStreamed(const std::string& path, sim::Document& document) {
  // The bytes are read here, yet the path goes along with them: the refusal test compares messages
  // with those of OpenWhole, which adds the path.
  return JsonOpenedScore::FromBytes(path, ScratchFolder::Read(path), document);
}

// The way every score was opened before: the whole score read, then built.
std::unique_ptr<JsonOpenedScore> OpenWhole(const std::string& path, sim::Document& document) {
  Score score = JsonScoreFile::Load(path);
  // Load stays outside the try, so its errors pass through as they are. Only an error from
  // building the document is thrown again with the path added by Within.
  try {
    return std::make_unique<JsonOpenedScore>(std::move(score), document);
  } catch (const ProgramError& error) {
    throw error.Within(path);
  }
}

// One JSON text and its label. In kScores the name becomes part of a test's name, so it must be
// unique there and hold only letters, digits and underscores; in the refusal test it also names
// the file.
struct ScoreText {
  const char* name;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScoreText. A failure then shows the short name and not the contents of the struct.
void PrintTo(const ScoreText& score, std::ostream* out) { *out << score.name; }

// Staff 2 ignores the key from measure 2 on and takes its own key in measure
// 1; staff 3 has no cells. The members in the order the program writes them.
std::string Written(const std::string& top, const std::string& staff2) {
  // Both arguments are pasted in as raw JSON. top must be empty or consist of whole members each
  // followed by a comma, since "keys" comes right after it; staff2 must be one complete object
  // without a comma, since the commas around it are already here.
  return R"({"layerCount": 2, "hiddenLayers": [2], "measureCount": 3, )" + top +
         R"("keys": [{"measure": 1, "key": {"fifths": 2, "mode": "major"}},
                     {"measure": 3, "key": {"fifths": -3, "mode": "major"}}],
  "staves": [
    {"number": 1, "name": "Oboe", "cells": [
      {"measure": 1, "entries": [{"duration": 1024, "notes": ["F#4", "C5"]}, {"duration": 1024, "rest": true}]},
      {"measure": 1, "layer": 2, "entries": [{"duration": 2048, "position": 1024, "notes": ["Eb4"]}]},
      {"measure": 3, "entries": []},
      {"measure": 3, "layer": 2, "entries": [{"duration": 512, "notes": ["Ab3", "Bb3", "C4"]}]}]},
    )" + staff2 +
         R"(,
    {"number": 3}
  ]})";
}

// Must be defined before kScores, whose first element reads it while the file's globals are
// initialized in order. F#4 occurs in measure 1 under the staff's own key and in measure 2 with
// the key ignored, so a setting applied to the wrong measure has a note to show in.
const std::string kStaff2 =
    R"({"number": 2, "independentKeys": true,
        "settingChanges": [{"measure": 2, "independentKeys": true, "ignoreKey": true}],
        "cellKeys": [{"measure": 1, "key": {"fifths": -1, "mode": "minor"}}],
        "cells": [{"measure": 1, "entries": [{"duration": 1024, "notes": ["Bb4", "F#4"]}]},
                  {"measure": 2, "entries": [{"duration": 1024, "notes": ["F#4", "C#5"]}]}]})";

const ScoreText kScores[] = {
    {"as_written", Written("", kStaff2)},
    {"keys_after_the_staves",
     R"({"measureCount": 2, "staves": [{"number": 1, "cells": [
         {"measure": 2, "entries": [{"duration": 1024, "notes": ["F#4"]}]}]}],
       "keys": [{"measure": 2, "key": {"fifths": 1}}]})"},
    {"counts_after_the_staves",
     R"({"staves": [{"number": 1, "cells": [
         {"measure": 1, "layer": 2, "entries": [{"duration": 1024, "notes": ["C4"]}]}]}],
       "measureCount": 3, "layerCount": 2})"},
    {"number_after_the_cells",
     R"({"measureCount": 1, "staves": [{"cells": [
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["C4"]}]}], "number": 4}]})"},
    {"settings_after_the_cells",
     R"({"measureCount": 1, "keys": [{"measure": 1, "key": {"fifths": 1}}],
       "staves": [{"number": 1, "cells": [
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["F#4"]}]}], "ignoreKey": true}]})"},
    {"setting_changes_after_the_cells",
     R"({"measureCount": 1, "keys": [{"measure": 1, "key": {"fifths": 1}}],
       "staves": [{"number": 1, "cells": [
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["F4"]}, {"duration": 1024, "notes": ["F4"]}]}],
         "settingChanges": [{"measure": 1, "position": 1024, "ignoreKey": true}]}]})"},
    {"cell_keys_after_the_cells",
     R"({"measureCount": 1, "staves": [{"number": 1, "independentKeys": true, "cells": [
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["Bb4"]}]}],
         "cellKeys": [{"measure": 1, "key": {"fifths": -1}}]}]})"},
    {"name_after_the_cells",
     R"({"measureCount": 1, "staves": [{"number": 1, "cells": [
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["C4"]}]}], "name": "Flute"}]})"},
    {"escaped_keys_and_names",
     R"({"measureCount": 1, "staves": [{"number": 1, "c\u0065lls": [
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["F\u00234", "B\u00623"]}]}]}]})"},
    {"cells_out_of_order",
     R"({"measureCount": 3, "staves": [{"number": 1, "cells": [
         {"measure": 3, "entries": [{"duration": 1024, "notes": ["C4"]}]},
         {"measure": 1, "layer": 2, "entries": [{"duration": 1024, "notes": ["D4"]}]},
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["E4"]}]}]}]})"},
    {"staves_without_cells_around_one_with",
     R"({"measureCount": 1, "staves": [{"number": 9}, {"number": 7, "cells": [
         {"measure": 1, "entries": [{"duration": 1024, "notes": ["C4"]}]}]}, {"number": 8}]})"},
    {"entries_touching_and_apart",
     R"({"measureCount": 1, "staves": [{"number": 1, "cells": [{"measure": 1, "entries": [
         {"duration": 1024, "position": 512, "notes": ["C4"]},
         {"duration": 512, "position": 1536, "rest": true},
         {"duration": 1024, "position": 3072, "notes": ["E4"]}]}]}]})"},
    {"no_cells", R"({"measureCount": 2, "staves": [{"number": 1}, {"number": 2}]})"},
    {"no_staves", R"({"measureCount": 2})"},
};

class StreamedOpen : public ::testing::TestWithParam<ScoreText> {};

// Opens one file both ways into two separate documents. The whole reading goes first as the
// yardstick; if it refuses the file, the exception fails the test before the streamed one runs.
TEST_P(StreamedOpen, BuildsTheDocumentTheWholeScoreBuilds) {
  const ScratchFolder folder;
  const std::string path = folder.Write("score.json", GetParam().text);
  sim::Document whole;
  const auto wholeScore = OpenWhole(path, whole);
  sim::Document streamed;
  const auto streamedScore = OpenStreamed(path, streamed);
  EXPECT_EQ(DocumentText(streamed), DocumentText(whole));
  // Compares the opened scores as well, each completed with the entries of its own document, since
  // DocumentText sees nothing of what the JsonOpenedScore objects keep themselves.
  EXPECT_EQ(streamedScore->WithEntriesOf(streamed), wholeScore->WithEntriesOf(whole));
}

// The last argument replaces GoogleTest's running index with the score's name, giving for example
// Scores/StreamedOpen.BuildsTheDocumentTheWholeScoreBuilds/no_staves.
INSTANTIATE_TEST_SUITE_P(Scores, StreamedOpen, ::testing::ValuesIn(kScores),
                         [](const auto& info) { return std::string(info.param.name); });

// The message a file is refused with, "" when it is taken.
template <typename Open>
std::string Refusal(const std::string& path, Open open) {
  // A new document for each call keeps whatever a refused opening left behind out of the next one.
  sim::Document document;
  try {
    open(path, document);
    // Any other exception type is not caught below and fails the test.
    return "";
  } catch (const ProgramError& error) {
    return error.what();
  }
}

TEST(StreamedOpenRefusal, IsTheWholeScoresRefusal) {
  // Leaves four brackets open, down to the entries of measure 1; each use closes them with "]}]}"
  // after its last entry.
  const std::string staff = R"({"number": 1, "cells": [{"measure": 1, "entries": [)";
  // Several cases hold two faults, to fix which one is reported. With "H4" ahead of the broken
  // "keys": [,], a front-to-back reader meets the pitch first, while the whole reading fails in
  // Load before any pitch name is spelled. Others break a rule by position: a rest from 0 to 2048
  // overlaps the entry at 1024 in the later staff.
  const ScoreText bad[] = {
      {"pitch_name", R"({"measureCount": 1, "staves": [)" + staff +
                         R"({"duration": 1024, "notes": ["H4"]}]}]}]})"},
      {"pitch_name_before_a_syntax_error",
       R"({"measureCount": 1, "staves": [)" + staff +
           R"({"duration": 1024, "notes": ["H4"]}]}]}], "keys": [,]})"},
      {"pitch_name_before_a_cell_outside",
       R"({"measureCount": 1, "staves": [)" + staff +
           R"({"duration": 1024, "notes": ["H4"]}]}]}, {"number": 2, "cells": [{"measure": 2, "entries": []}]}]})"},
      {"layer_outside_once_the_count_comes",
       R"({"measureCount": 1, "staves": [{"number": 1, "cells": [{"measure": 1, "layer": 2, "entries": [
          {"duration": 1024, "notes": ["C4"]}]}]}], "layerCount": 1})"},
      {"measure_outside_before_the_count_comes",
       R"({"staves": [{"number": 1, "cells": [{"measure": 2, "entries": []}]}], "measureCount": 1})"},
      {"cell_twice",
       R"({"measureCount": 1, "staves": [)" + staff +
           R"({"duration": 1024, "notes": ["C4"]}]}, {"measure": 1, "entries": []}]}]})"},
      {"thirteen_notes",
       R"({"measureCount": 1, "staves": [)" + staff +
           R"({"duration": 1024, "notes": ["C1", "C2", "C3", "C4", "C5", "C6", "C7", "D1", "D2", "D3", "D4", "D5", "D6"]}]}]}]})"},
      {"two_staves_one_number", R"({"measureCount": 1, "staves": [)" + staff +
                                    R"({"duration": 1024, "notes": ["C4"]}]}]}, )" + staff +
                                    R"({"duration": 1024, "notes": ["D4"]}]}]}]})"},
      {"entries_out_of_time_order",
       R"({"measureCount": 1, "staves": [)" + staff +
           R"({"duration": 1024, "notes": ["C3"]}, {"duration": 1024, "position": 3072, "notes": ["E3"]},
              {"duration": 1024, "position": 1024, "notes": ["G3"]}]}]}]})"},
      {"entries_overlapping_in_a_later_staff",
       R"({"measureCount": 1, "staves": [)" + staff +
           R"({"duration": 1024, "notes": ["C4"]}]}]}, )" +
           R"({"number": 2, "cells": [{"measure": 1, "entries": [{"duration": 2048, "rest": true},
              {"duration": 1024, "position": 1024, "notes": ["D4"]}]}]}]})"},
      {"entries_out_of_order_before_a_syntax_error",
       R"({"measureCount": 1, "staves": [)" + staff +
           R"({"duration": 1024, "position": 2048, "notes": ["C3"]}, {"duration": 1024, "position": 0, "notes": ["E3"]}]}]}], "keys": [,]})"},
      {"missing_number_after_cells",
       R"({"measureCount": 1, "staves": [{"cells": [{"measure": 1, "entries": []}]}]})"},
  };
  const ScratchFolder folder;
  for (const auto& file : bad) {
    const std::string path = folder.Write(std::string(file.name) + ".json", file.text);
    // Both openings use the same path, because the path can be part of the message.
    const std::string whole = Refusal(path, OpenWhole);
    // Without this check, a file accepted by both ways would pass, as two empty strings are equal.
    EXPECT_NE(whole, "") << file.name;
    EXPECT_EQ(Refusal(path, OpenStreamed), whole) << file.name;
  }
}

}  // namespace
}  // namespace hostprogram
