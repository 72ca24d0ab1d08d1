// Guards the score file reader against taking in a file it cannot read as
// the score it stands for: a malformed file, a value of the wrong kind or
// range, a misspelt or repeated field, a staff, measure or layer that the
// score does not have, and entries out of time order or overlapping are each
// refused with a message that starts with the file's path and names the
// place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/ScratchFolder.h"
#include "hostprogram/json/JsonScoreFile.h"

namespace hostprogram {
namespace {

using ::testing::StartsWith;

// One row of the table below. The name becomes part of a test's name, so it must be unique and
// made of letters, digits and underscores only, as GoogleTest asks.
struct BadFile {
  const char* name;
  std::string text;
  // Only the start is compared, so a message may stop early, and whatever follows goes unnoticed:
  // misspelt_entry_field expects "unknown field" and would also pass if a suggestion came after
  // it.
  const char* message;  // what follows "<path>: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadFile's namespace. It
// keeps the text out of a failure's output; for too_many_entries that text is over a million
// bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// The text is pasted in as it is, so a case can pass several staves parted by commas, as
// staff_twice does. With two measures and no layerCount given, measure 3 and layer 5 are the first
// ones outside the score, and the expected messages quote those ranges.
std::string WithStaff(const std::string& staff) {
  return R"({"measureCount": 2, "staves": [)" + staff + "]}";
}

// The staff is always number 1 and first in its list, so messages name it either "staff 1" or
// "staves[0]".
std::string WithCell(const std::string& cell) {
  return WithStaff(R"({"number": 1, "cells": [)" + cell + "]}");
}

// The wrapping counts towards the columns in the expected messages. The three helpers put 31, 24
// and 27 bytes before the entry, 82 in all; in number_too_large another 13 come before 1e400,
// which therefore starts at column 96. A single space added to a helper would break that case.
std::string WithEntry(const std::string& entry) {
  return WithCell(R"({"measure": 1, "entries": [)" + entry + "]}");
}

// Rests without a position follow one another, each starting where the one before ends, so the
// time order holds and only their number can be at fault. The table asks for 32768, one more than
// a layer may hold. The first rest stands outside the loop because it takes no comma, so a count
// below 1 still gives one rest.
std::string ManyRests(int count) {
  std::string entries = R"({"duration": 1, "rest": true})";
  for (int i = 1; i < count; ++i) entries.append(R"(, {"duration": 1, "rest": true})");
  return entries;
}

// The messages name places in three ways. Problems in the JSON text give line and column: a number
// by its first byte, a repeated field by the opening quote of its second name (column 21 in
// repeated_field), a syntax error by the last byte read (column 9, the closing quote of "staves",
// in missing_comma). Wrong fields give a path with indexes from 0, such as staves[0].cells[0].
// Rules of the score itself use the numbers of staff, measure, layer and entry, counted from 1.
// Where a text has two problems, the earlier one is expected, as the two cases that pair a syntax
// error with 1e999 show.
const BadFile kBadFiles[] = {
    {"empty", "", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
    {"unclosed_list", "{\n  \"measureCount\": 2,\n  \"staves\": [}\n",
     "line 3, column 14: syntax error while parsing value - unexpected '}'"},
    {"missing_comma", "{\"measureCount\": 2\n \"staves\": []}",
     "line 2, column 9: syntax error while parsing object - unexpected string literal"},
    {"bad_utf8", "{\"measureCount\": 1, \"staves\": [{\"number\": 1, \"name\": \"\xff\"}]}",
     "line 1, column 55: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
    {"trailing_text", "{\"measureCount\": 1}\nx",
     "line 2, column 1: syntax error while parsing value - invalid literal"},
    {"number_too_large", WithEntry(R"({"duration": 1e400, "rest": true})"),
     "line 1, column 96: the number 1e400 is too large for the file format"},
    {"negative_number_too_large_on_a_later_line",
     "{\"measureCount\": 1,\n  \"hostVersion\": -2.5E+999}",
     "line 2, column 18: the number -2.5E+999 is too large for the file format"},
    {"number_too_large_in_an_unknown_field", "{\"measureCount\": 1, \"tempo\": [1, 1e999]}",
     "line 1, column 34: the number 1e999 is too large for the file format"},
    {"number_too_large_before_a_syntax_error", "{\"measureCount\": 1e999,}",
     "line 1, column 18: the number 1e999 is too large for the file format"},
    {"syntax_error_before_a_number_too_large", "{\"measureCount\": 1,, \"x\": 1e999}",
     "line 1, column 20: syntax error while parsing object key - unexpected ','"},
    {"whole_number_past_64_bits", R"({"measureCount": 99999999999999999999})",
     "measureCount: must be a whole number from 1 to 32767"},
    {"tiny_number_is_no_whole_number", R"({"measureCount": 1e-400})",
     "measureCount: must be a whole number from 1 to 32767"},
    {"repeated_field", R"({"measureCount": 1, "measureCount": 2})",
     "line 1, column 21: the field \"measureCount\" is given twice in one object"},
    {"repeated_field_in_a_later_object",
     R"({"measureCount": 2, "keys": [{"measure": 1, "key": {"fifths": 1}}, {"measure": 2, "measure": 2}]})",
     "line 1, column 83: the field \"measure\" is given twice in one object"},
    {"repeated_field_after_a_text_like_a_key",
     "{\"measureCount\": 1,\n \"staves\": [{\"number\": 1, \"name\": \"a\\\"{,\\\"number\\\": "
     "2\",\n   \"number\": 2}]}",
     "line 3, column 4: the field \"number\" is given twice in one object"},
    {"not_an_object", "[]", "must be an object ({ ... })"},
    {"no_measure_count", R"({"staves": []})", "the field \"measureCount\" is missing"},
    {"misspelt_field", R"({"measureCount": 1, "stave": []})",
     "stave: unknown field; did you mean staves?"},
    {"misspelt_measure_count", R"({"measureCont": 1})",
     "measureCont: unknown field; did you mean measureCount?"},
    {"zero_measures", R"({"measureCount": 0})",
     "measureCount: must be a whole number from 1 to 32767"},
    {"host_version_text", R"({"hostVersion": "0x1G", "measureCount": 1})",
     "hostVersion: must be a 32-bit version word, such as \"0x12000000\""},
    {"host_version_too_big", R"({"hostVersion": 4294967296, "measureCount": 1})",
     "hostVersion: must be a whole number from 0 to 4294967295"},
    {"hidden_layer_outside", R"({"layerCount": 2, "hiddenLayers": [3], "measureCount": 1})",
     "hidden layers: layer 3 is outside the score (layers 1-2)"},
    {"staves_not_a_list", R"({"measureCount": 1, "staves": {}})",
     "staves: must be a list ([ ... ])"},
    {"staff_number_zero", WithStaff(R"({"number": 0})"),
     "staves[0].number: must be a whole number from 1 to 32767"},
    {"staff_twice", WithStaff(R"({"number": 4}, {"number": 4})"),
     "staff 4: the score has two staves with this number"},
    {"setting_not_a_flag", WithStaff(R"({"number": 1, "ignoreKey": "yes"})"),
     "staves[0].ignoreKey: must be true or false"},
    {"name_not_a_text", WithStaff(R"({"number": 1, "name": 5})"),
     "staves[0].name: must be a text (\"...\")"},
    {"key_measure_outside",
     R"({"measureCount": 2, "keys": [{"measure": 3, "key": {"fifths": 1}}]})",
     "key at measure 3: measure 3 is outside the score (measures 1-2)"},
    {"key_twice", R"({"measureCount": 2, "keys": [{"measure": 2, "key": {"fifths": 1}},
      {"measure": 2, "key": {"fifths": 2}}]})",
     "key at measure 2: the measure has two keys"},
    {"too_many_fifths", R"({"measureCount": 1, "keys": [{"measure": 1, "key": {"fifths": 8}}]})",
     "keys[0].key.fifths: must be a whole number from -7 to 7"},
    {"unknown_mode",
     R"({"measureCount": 1, "keys": [{"measure": 1, "key": {"fifths": 1, "mode": "dorian"}}]})",
     "keys[0].key.mode: must be \"major\" or \"minor\""},
    {"both_key_forms",
     R"({"measureCount": 1, "keys": [{"measure": 1, "key": {"fifths": 1, "keyCode": 1}}]})",
     "keys[0].key: give either \"keyCode\" or \"fifths\" and \"mode\""},
    {"key_code_too_big",
     R"({"measureCount": 1, "keys": [{"measure": 1, "key": {"keyCode": 65536}}]})",
     "keys[0].key.keyCode: must be a whole number from 0 to 65535"},
    {"change_outside", WithStaff(R"({"number": 1, "settingChanges": [{"measure": 3}]})"),
     "staff 1, settings change at measure 3: measure 3 is outside the score (measures 1-2)"},
    {"change_twice",
     WithStaff(
         R"({"number": 1, "settingChanges": [{"measure": 2}, {"measure": 2, "ignoreKey": true}]})"),
     "staff 1, settings change at measure 2: two settings changes at the same position"},
    {"cell_key_outside",
     WithStaff(R"({"number": 1, "cellKeys": [{"measure": 5, "key": {"fifths": 1}}]})"),
     "staff 1, cell key at measure 5: measure 5 is outside the score (measures 1-2)"},
    {"cell_outside", WithCell(R"({"measure": 3, "entries": []})"),
     "staff 1, measure 3, layer 1: measure 3 is outside the score (measures 1-2)"},
    {"layer_outside", WithCell(R"({"measure": 1, "layer": 5, "entries": []})"),
     "staff 1, measure 1, layer 5: layer 5 is outside the score (layers 1-4)"},
    {"cell_twice", WithCell(R"({"measure": 2, "entries": []}, {"measure": 2, "entries": []})"),
     "staff 1, measure 2, layer 1: the cell is given twice"},
    {"duration_text", WithEntry(R"({"duration": "1024", "notes": ["C4"]})"),
     "staves[0].cells[0].entries[0].duration: must be a whole number from 1 to 65535"},
    {"duration_fraction", WithEntry(R"({"duration": 1.5, "notes": ["C4"]})"),
     "staves[0].cells[0].entries[0].duration: must be a whole number from 1 to 65535"},
    {"duration_zero", WithEntry(R"({"duration": 0, "notes": ["C4"]})"),
     "staves[0].cells[0].entries[0].duration: must be a whole number from 1 to 65535"},
    {"negative_position", WithEntry(R"({"duration": 1, "position": -1, "rest": true})"),
     "staves[0].cells[0].entries[0].position: must be a whole number from 0 to 2147483647"},
    {"notes_and_rest", WithEntry(R"({"duration": 1024, "notes": ["C4"], "rest": true})"),
     "staves[0].cells[0].entries[0]: an entry has either \"notes\" or \"rest\": true"},
    {"neither_notes_nor_rest", WithEntry(R"({"duration": 1024})"),
     "staves[0].cells[0].entries[0]: an entry has either \"notes\" or \"rest\": true"},
    {"rest_false", WithEntry(R"({"duration": 1024, "rest": false})"),
     "staves[0].cells[0].entries[0].rest: must be true; an entry with notes lists them instead"},
    {"no_notes", WithEntry(R"({"duration": 1024, "notes": []})"),
     "staves[0].cells[0].entries[0].notes: must name at least one pitch; a rest is written "
     "\"rest\": true"},
    {"note_not_a_text", WithEntry(R"({"duration": 1024, "notes": ["C4", 60]})"),
     "staves[0].cells[0].entries[0].notes[1]: must be a pitch name, such as \"F#4\""},
    {"thirteen_notes",
     WithEntry(
         R"({"duration": 1024, "notes": ["C1", "C2", "C3", "C4", "C5", "C6", "C7", "D1", "D2", "D3", "D4", "D5", "D6"]})"),
     "staff 1, measure 1, layer 1, entry 1: an entry holds at most 12 notes"},
    {"too_many_entries", WithCell(R"({"measure": 1, "entries": [)" + ManyRests(32768) + "]}"),
     "staff 1, measure 1, layer 1: a measure holds at most 32767 entries in one layer"},
    {"entries_out_of_time_order",
     WithEntry(
         R"({"duration": 1024, "notes": ["C3"]}, {"duration": 1024, "position": 3072, "notes": ["E3"]},
                  {"duration": 1024, "position": 1024, "notes": ["G3"]})"),
     "staff 1, measure 1, layer 1, entry 3: starts at 1024, before entry 2 at 3072; a layer lists "
     "its entries in time order, each starting where the one before ends or later"},
    {"entry_inside_the_one_before",
     WithEntry(
         R"({"duration": 2048, "rest": true}, {"duration": 1024, "position": 1024, "notes": ["E3"]})"),
     "staff 1, measure 1, layer 1, entry 2: starts at 1024, before entry 1 ends at 2048; a layer "
     "lists its entries in time order, each starting where the one before ends or later"},
    {"entry_at_the_start_of_the_one_before",
     WithEntry(
         R"({"duration": 512, "position": 512, "notes": ["C3"]}, {"duration": 512, "position": 512, "notes": ["E3"]})"),
     "staff 1, measure 1, layer 1, entry 2: starts at 512, before entry 1 ends at 1024; a layer "
     "lists its entries in time order, each starting where the one before ends or later"},
    {"misspelt_entry_field", WithEntry(R"({"duration": 1024, "pitches": ["C4"], "rest": true})"),
     "staves[0].cells[0].entries[0].pitches: unknown field"},
    {"misspelt_duration", WithEntry(R"({"duraton": 1024, "rest": true})"),
     "staves[0].cells[0].entries[0].duraton: unknown field; did you mean duration?"},
};

// Holds no state of its own; it only hands each test its row through GetParam.
class BadScoreFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScoreFile, IsRefusedWithThePlaceAndTheProblem) {
  const ScratchFolder folder;
  // The name ends in .json, so the file passes the check of its name and the refusal has to come
  // from its contents.
  const std::string path = folder.Write("score.json", GetParam().text);
  // The message is needed as well as the throw, hence try and catch in place of EXPECT_THROW. FAIL
  // covers a Load that returns, and an exception of another type is not caught here, so GoogleTest
  // reports it as a failure.
  try {
    JsonScoreFile::Load(path);
    FAIL() << "read without complaint";
  } catch (const ProgramError& error) {
    EXPECT_THAT(error.what(), StartsWith(path + ": " + GetParam().message));
  }
}

// Without this last argument the tests would be numbered by their row, and adding a row in the
// middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(Cases, BadScoreFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadScoreFilePath, AMissingFileAFolderAndAStrangeNameAreNamed) {
  const ScratchFolder folder;
  // Here messages are compared whole, not by their start. The second and third paths both exist,
  // yet the name is what gets refused: it is checked before the folder is noticed and before "{}"
  // is found to lack its measureCount.
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder.PathOf("missing.json"), folder.PathOf("missing.json") + ": no such file"},
      {folder.PathOf(""),
       folder.PathOf("") + ": not a JSON score file: the name must end in .json"},
      {folder.Write("score.txt", "{}"),
       folder.PathOf("score.txt") + ": not a JSON score file: the name must end in .json"},
  };
  for (const auto& c : cases) {
    try {
      JsonScoreFile::Load(c.path);
      // Unlike FAIL, this does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << c.path << " read without complaint";
    } catch (const ProgramError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
  // A folder whose name does end in .json gets past the check of the name and reaches the one for
  // folders.
  std::filesystem::create_directory(folder.PathOf("folder.json"));
  // The inner catch compares the message and then throws again, because EXPECT_THROW must still
  // see the exception; swallowing it would make the test fail. If Load returned normally,
  // EXPECT_THROW would report that too.
  EXPECT_THROW(
      {
        try {
          JsonScoreFile::Load(folder.PathOf("folder.json"));
        } catch (const ProgramError& error) {
          EXPECT_EQ(error.what(), folder.PathOf("folder.json") + ": is a folder, not a score file");
          throw;
        }
      },
      ProgramError);
}

// The text is about the smallest score that can be read, since staves may be left out. Checking
// measureCount shows that the contents were read and not just the name accepted; a refusal would
// escape as an exception and fail the test.
TEST(BadScoreFilePath, UpperCaseExtensionsAreScoreFiles) {
  const ScratchFolder folder;
  const std::string path = folder.Write("SCORE.JSON", R"({"measureCount": 2})");
  EXPECT_EQ(JsonScoreFile::Load(path).measureCount, 2);
}

}  // namespace
}  // namespace hostprogram
