/*
 * Turns the text of a JSON score into a Score in one forward pass. One function per kind of object
 * loops over its members, gathers values in any order and checks after the loop what must be
 * present, while a single cursor moves through all of them. One cell buffer serves every staff, so
 * whatever is not set again for a cell must be reset. A failure leaves the pass as an exception;
 * ReadWith then runs the whole text through the JSON library, whose complaint takes precedence
 * over the pass's own. Cells may already have reached the sink by then.
 */
#include "hostprogram/json/JsonScoreReader.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/json/JsonCursor.h"
#include "hostprogram/json/JsonMembers.h"
#include "hostprogram/json/JsonPlace.h"
#include "hostprogram/json/TextPosition.h"
#include "hostprogram/model/KeyCode.h"
#include "hostprogram/model/ScoreCheck.h"

namespace hostprogram {

namespace {

// The upper bounds given with the integer reads. The narrowing casts that follow those reads rely
// on them: a value up to 65535 survives the cast to uint16_t unchanged. They are int64_t so that
// the largest, 4294967295, and negative lower bounds fit one type.
constexpr int64_t kMaxU16 = std::numeric_limits<uint16_t>::max();
constexpr int64_t kMaxI32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMaxU32 = std::numeric_limits<uint32_t>::max();

// Returns the error instead of throwing it, so that the throw stands visibly at each caller. The
// place is that of the enclosing object, since an absent field has none of its own.
ProgramError Missing(const JsonMembers& fields, const char* field) {
  return ProgramError(fields.Place().Text(), std::string("the field \"") + field + "\" is missing");
}

// Accepts the version as a plain integer or as a string holding a version word. Next tells the
// kind first, and a value that is no string goes to IntegerValue, which takes it or reports it at
// the same place.
uint32_t ReadHostVersion(JsonCursor& cursor, const JsonPlace& place) {
  if (cursor.Next() != JsonCursor::Kind::String) {
    return static_cast<uint32_t>(JsonMembers::IntegerValue(cursor, place, 0, kMaxU32));
  }
  const auto word = WordText::Read(cursor.TakeStringView());
  if (!word) {
    throw ProgramError(place.Text(), "must be a 32-bit version word, such as \"0x12000000\"");
  }
  return *word;
}

// A key is written either as a raw code or as a count of fifths with an optional mode. The members
// may come in any order, so the two forms are told apart only after the loop.
uint16_t ReadKey(JsonCursor& cursor, std::string_view text, const JsonPlace& place) {
  JsonMembers fields(cursor, text, place);
  std::optional<int64_t> keyCode;
  std::optional<int64_t> fifths;
  std::optional<std::string> mode;
  while (fields.Next()) {
    if (fields.Key() == "keyCode") {
      keyCode = fields.TakeInteger(0, kMaxU16);
    } else if (fields.Key() == "fifths") {
      // The bound is KeyCode's own, so FromFifths below gets a count between -kMostFifths and
      // kMostFifths.
      fifths = fields.TakeInteger(-KeyCode::kMostFifths, KeyCode::kMostFifths);
    } else if (fields.Key() == "mode") {
      mode = fields.TakeText();
      if (mode != "major" && mode != "minor") {
        throw ProgramError(fields.Here().Text(), "must be \"major\" or \"minor\"");
      }
    } else {
      fields.Unknown({"keyCode", "fifths", "mode"});
    }
  }
  // A zero code counts as given, since the test is for presence and not for value. With a code,
  // even a lone "mode" is refused instead of being dropped silently.
  if (keyCode) {
    if (fifths || mode) {
      throw ProgramError(place.Text(), "give either \"keyCode\" or \"fifths\" and \"mode\"");
    }
    return static_cast<uint16_t>(*keyCode);
  }
  if (!fifths) throw Missing(fields, "fifths");
  // An absent mode compares unequal to "minor", so {"fifths": 2} is read as major.
  return KeyCode::FromFifths(static_cast<int>(*fifths), mode == "minor");
}

Score::MeasureKey ReadMeasureKey(JsonCursor& cursor, std::string_view text,
                                 const JsonPlace& place) {
  JsonMembers fields(cursor, text, place);
  // Both members are required and have no default to fall back on, so optionals record whether
  // they came.
  std::optional<int64_t> measure;
  std::optional<uint16_t> key;
  while (fields.Next()) {
    if (fields.Key() == "measure") {
      measure = fields.TakeInteger(1, kMaxU16);
    } else if (fields.Key() == "key") {
      key = ReadKey(cursor, text, fields.Here());
    } else {
      fields.Unknown({"measure", "key"});
    }
  }
  if (!measure) throw Missing(fields, "measure");
  if (!key) throw Missing(fields, "key");
  return {static_cast<uint16_t>(*measure), *key};
}

// A staff setting among an object's members; false when the key is none.
bool ReadSetting(JsonMembers& fields, Score::Settings& settings) {
  // The value is taken only when the key matches. On false it is still untaken and the key
  // unchanged, so callers can put this last in their chain and go on to Unknown.
  if (fields.Key() == "ignoreKey") {
    settings.ignoreKey = fields.TakeFlag();
  } else if (fields.Key() == "independentKeys") {
    settings.independentKeys = fields.TakeFlag();
  } else {
    return false;
  }
  return true;
}

Score::SettingsChange ReadSettingsChange(JsonCursor& cursor, std::string_view text,
                                         const JsonPlace& place) {
  JsonMembers fields(cursor, text, place);
  std::optional<int64_t> measure;
  // Members written straight into change keep their initial values when the file leaves them out;
  // only the measure is required and goes through an optional.
  Score::SettingsChange change;
  while (fields.Next()) {
    if (fields.Key() == "measure") {
      measure = fields.TakeInteger(1, kMaxU16);
    } else if (fields.Key() == "position") {
      change.position = static_cast<int32_t>(fields.TakeInteger(0, kMaxI32));
    } else if (!ReadSetting(fields, change.settings)) {
      fields.Unknown({"measure", "position", "ignoreKey", "independentKeys"});
    }
  }
  if (!measure) throw Missing(fields, "measure");
  change.measure = static_cast<uint16_t>(*measure);
  return change;
}

// The item at index of a list filled again in place, so that its memory
// serves again; a new one at the end. The caller cuts the list to the items
// it filled.
template <typename Item>
Item& Refilled(std::vector<Item>& items, size_t index) {
  // The index may be at most the size of the list; callers count up by one from zero, which keeps
  // to that. Adding an item can move the others, so a reference from an earlier call must not be
  // used after the next one.
  if (index == items.size()) items.emplace_back();
  return items[index];
}

// Overwrites the names left from an earlier entry, one by one, and counts them as it goes. A name
// is checked only for being a string that is not empty; its spelling as a pitch passes through
// unchecked.
void ReadNotes(JsonMembers& fields, std::vector<std::string>& notes) {
  JsonCursor& cursor = fields.Cursor();
  size_t count = 0;
  fields.TakeItems([&](const JsonPlace& place) {
    if (cursor.Next() != JsonCursor::Kind::String) {
      throw ProgramError(place.Text(), "must be a pitch name, such as \"F#4\"");
    }
    const std::string_view name = cursor.TakeStringView();
    if (name.empty()) throw ProgramError(place.Text(), "must be a pitch name, such as \"F#4\"");
    Refilled(notes, count++).assign(name);
  });
  // Drops names left over from the entry before: after three notes, an entry with one note has
  // count 1, and the two old names would otherwise sound with it.
  notes.resize(count);
  if (notes.empty()) {
    throw ProgramError(fields.Here().Text(),
                       "must name at least one pitch; a rest is written \"rest\": true");
  }
}

// Fills an entry that may still hold the values of an earlier cell, so duration, position and
// notes are each set or cleared on every successful path. defaultPosition applies when the file
// gives no position.
void ReadEntry(JsonCursor& cursor, std::string_view text, const JsonPlace& place,
               int32_t defaultPosition, Score::Entry& entry) {
  JsonMembers fields(cursor, text, place);
  std::optional<int64_t> duration;
  std::optional<int64_t> position;
  bool hasNotes = false;
  std::optional<bool> rest;
  while (fields.Next()) {
    if (fields.Key() == "duration") {
      duration = fields.TakeInteger(1, kMaxU16);
    } else if (fields.Key() == "position") {
      position = fields.TakeInteger(0, kMaxI32);
    } else if (fields.Key() == "notes") {
      ReadNotes(fields, entry.notes);
      hasNotes = true;
    } else if (fields.Key() == "rest") {
      rest = fields.TakeFlag();
    } else {
      fields.Unknown({"duration", "position", "notes", "rest"});
    }
  }
  if (!duration) throw Missing(fields, "duration");
  // Equal flags mean both were given or neither was, and both cases are refused. "rest": false
  // beside notes fails here too, as the presence of the field counts and not its value.
  if (hasNotes == rest.has_value()) {
    throw ProgramError(place.Text(), "an entry has either \"notes\" or \"rest\": true");
  }
  if (rest && !*rest) {
    throw ProgramError(JsonPlace::Member(place, "rest").Text(),
                       "must be true; an entry with notes lists them instead");
  }
  entry.duration = static_cast<uint16_t>(*duration);
  entry.position = static_cast<int32_t>(position.value_or(defaultPosition));
  // A rest is an entry without notes, so names left in the reused entry must go.
  if (!hasNotes) entry.notes.clear();
}

void ReadEntries(JsonMembers& fields, std::string_view text, std::vector<Score::Entry>& entries) {
  JsonCursor& cursor = fields.Cursor();
  size_t count = 0;
  // Where an entry without a position starts: the end of the entry listed just before it, or 0 for
  // the first. After position 480 with duration 240, the next one defaults to 720.
  int32_t next = 0;
  fields.TakeItems([&](const JsonPlace& place) {
    Score::Entry& entry = Refilled(entries, count++);
    ReadEntry(cursor, text, place, next, entry);
    // The sum is made in 64 bits because it can pass the int32_t range: 2147483647 + 65535 would
    // overflow, and is held at 2147483647 instead.
    next =
        static_cast<int32_t>(std::min<int64_t>(kMaxI32, int64_t{entry.position} + entry.duration));
  });
  entries.resize(count);
}

// Fills cell in place: the entries and notes of the cell before serve again.
void ReadCell(JsonCursor& cursor, std::string_view text, const JsonPlace& place,
              Score::Cell& cell) {
  JsonMembers fields(cursor, text, place);
  bool hasMeasure = false;
  bool hasEntries = false;
  // The buffer still holds the layer of the cell before, so the default has to be put back before
  // the members are read.
  cell.layer = 1;
  while (fields.Next()) {
    if (fields.Key() == "measure") {
      cell.measure = static_cast<uint16_t>(fields.TakeInteger(1, kMaxU16));
      hasMeasure = true;
    } else if (fields.Key() == "layer") {
      cell.layer = static_cast<uint16_t>(fields.TakeInteger(1, ScoreCheck::kMaxLayers));
    } else if (fields.Key() == "entries") {
      ReadEntries(fields, text, cell.entries);
      hasEntries = true;
    } else {
      fields.Unknown({"measure", "layer", "entries"});
    }
  }
  if (!hasMeasure) throw Missing(fields, "measure");
  // Without this, a cell that lists no entries would show those of the cell before. When the list
  // is present, ReadEntries has already cut it to length.
  if (!hasEntries) cell.entries.clear();
}

// A staff's cells are read one at a time into cell and handed to cells, or,
// without cells, kept in the staff. Fields are set as they are read, so that
// cells sees the staff as far as it is read.
Score::Staff ReadStaff(JsonCursor& cursor, std::string_view text, const JsonPlace& place,
                       const Score& score, Score::Cell& cell,
                       const JsonScoreReader::CellSink* cells) {
  JsonMembers fields(cursor, text, place);
  bool hasNumber = false;
  // Built up in file order, which a sink can notice: if "cells" stands before "name" or "number",
  // the sink gets its cells with those fields still at their initial values. A missing number is
  // reported only after the cells have been handed on.
  Score::Staff staff;
  while (fields.Next()) {
    const std::string_view key = fields.Key();
    if (key == "number") {
      staff.number = static_cast<uint16_t>(fields.TakeInteger(1, ScoreCheck::kMaxStaffNumber));
      hasNumber = true;
    } else if (key == "name") {
      staff.name = fields.TakeText();
    } else if (key == "settingChanges") {
      fields.TakeItems([&](const JsonPlace& at) {
        staff.settingChanges.push_back(ReadSettingsChange(cursor, text, at));
      });
    } else if (key == "cellKeys") {
      fields.TakeItems(
          [&](const JsonPlace& at) { staff.cellKeys.push_back(ReadMeasureKey(cursor, text, at)); });
    } else if (key == "cells") {
      fields.TakeItems([&](const JsonPlace& at) {
        ReadCell(cursor, text, at, cell);
        if (cells != nullptr) {
          (*cells)(score, staff, cell);
        } else {
          // Copied, not moved, so that cell keeps its memory for the next one.
          staff.cells.push_back(cell);
        }
      });
    } else if (!ReadSetting(fields, staff.settings)) {
      fields.Unknown({"number", "name", "settingChanges", "cellKeys", "cells", "ignoreKey",
                      "independentKeys"});
    }
  }
  if (!hasNumber) throw Missing(fields, "number");
  return staff;
}

Score ReadScore(JsonCursor& cursor, std::string_view text, const JsonScoreReader::CellSink* cells) {
  const JsonPlace top;
  JsonMembers fields(cursor, text, top);
  Score score;
  bool hasMeasureCount = false;
  // Lives outside the loop so that its memory carries over from staff to staff as well as from
  // cell to cell.
  Score::Cell cell;
  while (fields.Next()) {
    const std::string_view key = fields.Key();
    if (key == "hostVersion") {
      score.hostVersion = ReadHostVersion(cursor, fields.Here());
    } else if (key == "layerCount") {
      score.layerCount = static_cast<uint16_t>(fields.TakeInteger(1, ScoreCheck::kMaxLayers));
    } else if (key == "hiddenLayers") {
      fields.TakeItems([&](const JsonPlace& at) {
        // The items are bare numbers without a member name, so each is read from the cursor with
        // its own place in the list.
        score.hiddenLayers.push_back(static_cast<uint16_t>(
            JsonMembers::IntegerValue(cursor, at, 1, ScoreCheck::kMaxLayers)));
      });
    } else if (key == "measureCount") {
      score.measureCount = static_cast<uint16_t>(fields.TakeInteger(1, ScoreCheck::kMaxMeasures));
      hasMeasureCount = true;
    } else if (key == "keys") {
      fields.TakeItems(
          [&](const JsonPlace& at) { score.keys.push_back(ReadMeasureKey(cursor, text, at)); });
    } else if (key == "staves") {
      fields.TakeItems([&](const JsonPlace& at) {
        // ReadStaff finishes before the push, so the score it passes on holds only the staves
        // before this one.
        score.staves.push_back(ReadStaff(cursor, text, at, score, cell, cells));
      });
    } else {
      fields.Unknown(
          {"hostVersion", "layerCount", "hiddenLayers", "measureCount", "keys", "staves"});
    }
  }
  // The one field a score must have; the others keep their initial values or stay empty lists.
  if (!hasMeasureCount) throw Missing(fields, "measureCount");
  return score;
}

// The first problem of the text itself, as the JSON library finds it: where
// the text breaks the grammar, with the library's words for it, or where a
// number no floating value holds stands.
class FirstProblem : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit FirstProblem(std::string_view text) : text_(text) {}

  // The parser's own result is not needed: parse_error stores what it found in problem_, which
  // stays empty for a well-formed text.
  std::optional<ProgramError> Find() {
    nlohmann::json::sax_parse(text_.begin(), text_.end(), this);
    return problem_;
  }

  // These handlers ignore the values and return true, which tells the parser to go on to the next
  // part of the text.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    // The library reports a number beyond the floating range, such as 1e999, through this same
    // call but with another exception type. The position is then just past the number: at position
    // 15, the five characters of 1e999 start at offset 10.
    if (dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr) {
      // The number's text ends where the library stopped reading.
      const size_t start = position >= token.size() ? position - token.size() : 0;
      problem_ = ProgramError(TextPosition::At(text_, start).ToString(),
                              "the number " + token + " is too large for the file format");
    } else {
      // The position counts the characters read, including the one that broke the grammar, so the
      // offset is one less: a wrong first character has position 1 and offset 0.
      const size_t offset = position == 0 ? 0 : position - 1;
      problem_ = ProgramError(TextPosition::At(text_, offset).ToString(), Words(error));
    }
    // Stops the parse, so the problem stored is the first.
    return false;
  }

 private:
  // The library's words without its own prefix and place.
  static std::string Words(const nlohmann::detail::exception& error) {
    const std::string text = error.what();
    const size_t bracket = text.find(']');
    const size_t colon = text.find(": ", bracket == std::string::npos ? 0 : bracket);
    return colon == std::string::npos ? text : text.substr(colon + 2);
  }

  std::string_view text_;
  std::optional<ProgramError> problem_;
};

}  // namespace

Score JsonScoreReader::Read(std::string_view bytes) { return ReadWith(bytes, nullptr); }

Score JsonScoreReader::Read(std::string_view bytes, const CellSink& cells) {
  return ReadWith(bytes, &cells);
}

Score JsonScoreReader::ReadWith(std::string_view bytes, const CellSink* cells) {
  try {
    JsonCursor cursor(bytes);
    Score score = ReadScore(cursor, bytes, cells);
    // Inside the try, so that a complaint about the end of the text is handled like those from the
    // pass itself.
    cursor.End();
    return score;
  } catch (const JsonCursor::Malformed& malformed) {
    // The second parse of the text happens only on failure. If the library finds nothing to name,
    // the cursor's own offset gives the place below.
    if (auto problem = FirstProblem(bytes).Find()) throw *problem;
    throw ProgramError(TextPosition::At(bytes, malformed.offset).ToString(), "syntax error");
  } catch (const ProgramError&) {
    // Problems of the text itself come first, wherever they stand.
    if (auto problem = FirstProblem(bytes).Find()) throw *problem;
    // The text is well formed, so the field's problem goes on unchanged. A ProgramError thrown by
    // the sink takes this path too.
    throw;
  }
}

}  // namespace hostprogram
