/*
 * Turns JSON text into a Score and a Score into JSON text, either with all cells in memory or with
 * one cell at a time passing through a sink or a source. Reading goes down from ReadScore through
 * staves, cells and entries, with a JsonMembers for each object and one cursor shared by all of
 * them, so each function must take its whole value before it returns. When that fails, the text is
 * parsed again by the JSON library to find problems of grammar first. Writing appends to one
 * string, handed on in pieces between staves. The two halves share rules for what may be left out,
 * such as an entry's position, and must be changed together.
 */
#include "hostprogram/json/JsonScoreFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/WordText.h"
#include "hostprogram/json/JsonCursor.h"
#include "hostprogram/json/JsonMembers.h"
#include "hostprogram/json/JsonPlace.h"
#include "hostprogram/json/TextPosition.h"
#include "hostprogram/score/KeyCode.h"
#include "hostprogram/score/ScoreCheck.h"

namespace hostprogram {

namespace {

// The limits are int64_t like the values TakeInteger checks, so the range is tested before a value
// is narrowed and the casts to 16 or 32 bits below lose nothing.
constexpr int64_t kMaxU16 = std::numeric_limits<uint16_t>::max();
constexpr int64_t kMaxI32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMaxU32 = std::numeric_limits<uint32_t>::max();

// Reading.

ProgramError Missing(const JsonMembers& fields, const char* field) {
  // Names the object's place, not the field's, as the field has none in the text. The error is
  // returned for the caller to throw. It can be known only after the last member, since members
  // may come in any order.
  return ProgramError(fields.Place().Text(), std::string("the field \"") + field + "\" is missing");
}

uint32_t ReadHostVersion(JsonCursor& cursor, const JsonPlace& place) {
  // The version may be a number from 0 to 4294967295 or a text. Anything that is not a text goes
  // to IntegerValue, which asks for the kind again and refuses what is no number.
  if (cursor.Next() != JsonCursor::Kind::String) {
    return static_cast<uint32_t>(JsonMembers::IntegerValue(cursor, place, 0, kMaxU32));
  }
  const auto word = WordText::Read(cursor.TakeStringView());
  if (!word) {
    throw ProgramError(place.Text(), "must be a 32-bit version word, such as \"0x12000000\"");
  }
  return *word;
}

uint16_t ReadKey(JsonCursor& cursor, std::string_view text, const JsonPlace& place) {
  JsonMembers fields(cursor, text, place);
  std::optional<int64_t> keyCode;
  std::optional<int64_t> fifths;
  std::optional<std::string> mode;
  while (fields.Next()) {
    if (fields.Key() == "keyCode") {
      keyCode = fields.TakeInteger(0, kMaxU16);
    } else if (fields.Key() == "fifths") {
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
  // The two forms are told apart only after the loop, as either may come in any order. With
  // keyCode, even a lone mode is refused, so that one key is never described in two ways.
  if (keyCode) {
    if (fifths || mode) {
      throw ProgramError(place.Text(), "give either \"keyCode\" or \"fifths\" and \"mode\"");
    }
    return static_cast<uint16_t>(*keyCode);
  }
  if (!fifths) throw Missing(fields, "fifths");
  // An absent mode is not equal to "minor" and so reads as major: {"fifths": 2} gives the same key
  // as {"fifths": 2, "mode": "major"}.
  return KeyCode::FromFifths(static_cast<int>(*fifths), mode == "minor");
}

Score::MeasureKey ReadMeasureKey(JsonCursor& cursor, std::string_view text,
                                 const JsonPlace& place) {
  JsonMembers fields(cursor, text, place);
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
  // The index may be at most items.size(), which holds as callers count up by one from 0. A later
  // call may grow the vector and move its items, so the reference must not be kept past the next
  // call.
  if (index == items.size()) items.emplace_back();
  return items[index];
}

void ReadNotes(JsonMembers& fields, std::vector<std::string>& notes) {
  JsonCursor& cursor = fields.Cursor();
  size_t count = 0;
  fields.TakeItems([&](const JsonPlace& place) {
    if (cursor.Next() != JsonCursor::Kind::String) {
      throw ProgramError(place.Text(), "must be a pitch name, such as \"F#4\"");
    }
    const std::string_view name = cursor.TakeStringView();
    if (name.empty()) throw ProgramError(place.Text(), "must be a pitch name, such as \"F#4\"");
    // The name is copied at once, as the view lasts only until the cursor reads the next string.
    // Assigning into an old string can reuse its memory.
    Refilled(notes, count++).assign(name);
  });
  // Cuts off what an earlier, longer list left behind: after five old notes and three new ones,
  // slots 0 to 2 are refilled and the last two go. The test for an empty list must follow this, or
  // old notes would hide it.
  notes.resize(count);
  if (notes.empty()) {
    throw ProgramError(fields.Here().Text(),
                       "must name at least one pitch; a rest is written \"rest\": true");
  }
}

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
  // Equal means both members are there or neither is, and both cases are refused. "rest": false
  // counts as given here, so it passes this test when it stands alone and is refused by the next.
  if (hasNotes == rest.has_value()) {
    throw ProgramError(place.Text(), "an entry has either \"notes\" or \"rest\": true");
  }
  if (rest && !*rest) {
    throw ProgramError(JsonPlace::Member(place, "rest").Text(),
                       "must be true; an entry with notes lists them instead");
  }
  // The entry may still hold the values of an entry from an earlier cell, so each field is set
  // whether or not the text gave it. Without the clearing of notes, a rest would keep the old
  // pitches.
  entry.duration = static_cast<uint16_t>(*duration);
  entry.position = static_cast<int32_t>(position.value_or(defaultPosition));
  if (!hasNotes) entry.notes.clear();
}

void ReadEntries(JsonMembers& fields, std::string_view text, std::vector<Score::Entry>& entries) {
  JsonCursor& cursor = fields.Cursor();
  size_t count = 0;
  int32_t next = 0;
  fields.TakeItems([&](const JsonPlace& place) {
    Score::Entry& entry = Refilled(entries, count++);
    ReadEntry(cursor, text, place, next, entry);
    // An entry without a position starts where the one before it ends. With durations 1024 and 512
    // and no positions, they start at 0 and 1024, and next becomes 1536; a given position of 4096
    // with duration 512 moves next to 4608. The sum is made in 64 bits and held at the largest
    // int32_t, so it cannot overflow.
    next = static_cast<int32_t>(
        std::min<int64_t>(kMaxI32, int64_t{entry.position} + entry.duration));
  });
  entries.resize(count);
}

// Fills cell in place: the entries and notes of the cell before serve again.
void ReadCell(JsonCursor& cursor, std::string_view text, const JsonPlace& place,
              Score::Cell& cell) {
  JsonMembers fields(cursor, text, place);
  bool hasMeasure = false;
  bool hasEntries = false;
  // The cell is used again for the next one, so the layer must go back to its default here, or a
  // cell without a layer would take that of the cell before. The measure needs no reset, as a cell
  // without one is refused below.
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
  // A cell without entries is allowed and must not show those of the cell read before it.
  if (!hasEntries) cell.entries.clear();
}

// A staff's cells are read one at a time into cell and handed to cells, or,
// without cells, kept in the staff. Fields are set as they are read, so that
// cells sees the staff as far as it is read.
Score::Staff ReadStaff(JsonCursor& cursor, std::string_view text, const JsonPlace& place,
                       const Score& score, Score::Cell& cell,
                       const JsonScoreFormat::CellSink* cells) {
  JsonMembers fields(cursor, text, place);
  bool hasNumber = false;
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
          // A copy, as cell is filled again for the next item. When there is a sink this is
          // skipped and staff.cells stays empty.
          staff.cells.push_back(cell);
        }
      });
    } else if (!ReadSetting(fields, staff.settings)) {
      fields.Unknown({"number", "name", "settingChanges", "cellKeys", "cells", "ignoreKey",
                      "independentKeys"});
    }
  }
  // Found only at the end of the staff, when its cells may already have been handed to the sink.
  if (!hasNumber) throw Missing(fields, "number");
  return staff;
}

Score ReadScore(JsonCursor& cursor, std::string_view text, const JsonScoreFormat::CellSink* cells) {
  // The root of all places has no parent or name. It must outlive fields and every place made
  // below it, as they point back to it.
  const JsonPlace top;
  JsonMembers fields(cursor, text, top);
  Score score;
  bool hasMeasureCount = false;
  // One cell serves all staves, so its memory is used again from the first cell to the last.
  Score::Cell cell;
  while (fields.Next()) {
    const std::string_view key = fields.Key();
    if (key == "hostVersion") {
      score.hostVersion = ReadHostVersion(cursor, fields.Here());
    } else if (key == "layerCount") {
      score.layerCount = static_cast<uint16_t>(fields.TakeInteger(1, ScoreCheck::kMaxLayers));
    } else if (key == "hiddenLayers") {
      fields.TakeItems([&](const JsonPlace& at) {
        // Items are checked with IntegerValue and their own place, so a message names the item,
        // such as "hiddenLayers[2]"; TakeInteger would name the whole list.
        score.hiddenLayers.push_back(static_cast<uint16_t>(
            JsonMembers::IntegerValue(cursor, at, 1, ScoreCheck::kMaxLayers)));
      });
    } else if (key == "measureCount") {
      score.measureCount =
          static_cast<uint16_t>(fields.TakeInteger(1, ScoreCheck::kMaxMeasures));
      hasMeasureCount = true;
    } else if (key == "keys") {
      fields.TakeItems(
          [&](const JsonPlace& at) { score.keys.push_back(ReadMeasureKey(cursor, text, at)); });
    } else if (key == "staves") {
      fields.TakeItems([&](const JsonPlace& at) {
        // The staff joins the score only when it is read to its end. While its cells go to the
        // sink, score.staves holds just the staves before it, and members of the score that stand
        // later in the text are not yet set.
        score.staves.push_back(ReadStaff(cursor, text, at, score, cell, cells));
      });
    } else {
      fields.Unknown({"hostVersion", "layerCount", "hiddenLayers", "measureCount", "keys", "staves"});
    }
  }
  if (!hasMeasureCount) throw Missing(fields, "measureCount");
  return score;
}

// The first problem of the text itself, as the JSON library finds it: where
// the text breaks the grammar, with the library's words for it, or where a
// number no floating value holds stands.
class FirstProblem : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit FirstProblem(std::string_view text) : text_(text) {}

  std::optional<ProgramError> Find() {
    // The library's answer is not needed, as a failed parse leaves its problem in problem_. An
    // empty result means the text itself is sound and the fault lies in what it says.
    nlohmann::json::sax_parse(text_.begin(), text_.end(), this);
    return problem_;
  }

  // The values are of no interest here; answering true lets the parse go on to the first error.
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
    // The library reports a number too large for a double through the same call as a grammar
    // error, and only the exception's type tells them apart. In [1e999] the position is 6 and the
    // token has 5 characters, so the number starts at offset 1.
    if (dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr) {
      // The number's text ends where the library stopped reading.
      const size_t start = position >= token.size() ? position - token.size() : 0;
      problem_ = ProgramError(TextPosition::At(text_, start).ToString(),
                              "the number " + token + " is too large for the file format");
    } else {
      // The position counts the characters read, including the one that broke the grammar, so that
      // one stands one before it. The test for 0 keeps the unsigned subtraction from wrapping
      // round.
      const size_t offset = position == 0 ? 0 : position - 1;
      problem_ = ProgramError(TextPosition::At(text_, offset).ToString(), Words(error));
    }
    // Ends the parse, so the first problem is the one kept.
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

// Writing: the layout of JsonScoreFormat::Write. An object or list is
// spread over lines when it holds a list that is not empty and holds
// objects; every other one is written on one line.

// The text of one entry, put together in place: nearly every entry's text
// fits the room, and is then added to the file's text in one piece. What
// does not fit is noticed, and written again straight into the file's text.
class EntryText {
 public:
  EntryText& operator+=(char c) {
    if (size_ < kRoom) text_[size_] = c;
    // Counts characters that were not stored too, so that size_ tells whether the text outgrew the
    // room.
    ++size_;
    return *this;
  }
  EntryText& operator+=(std::string_view text) {
    // The first test must come first: once size_ is past kRoom, the subtraction would wrap round
    // to a huge number. A piece that does not fit is left out whole: 230 characters and then 20
    // make size_ 250, after which nothing more is stored and Fits answers false.
    if (size_ <= kRoom && text.size() <= kRoom - size_) {
      std::memcpy(text_ + size_, text.data(), text.size());
    }
    size_ += text.size();
    return *this;
  }
  EntryText& append(size_t count, char c) {
    for (size_t i = 0; i < count; ++i) *this += c;
    return *this;
  }

  bool Fits() const { return size_ <= kRoom; }
  // To be used only when Fits is true, as size_ may otherwise reach past the end of text_.
  std::string_view View() const { return {text_, size_}; }

 private:
  static constexpr size_t kRoom = 240;
  char text_[kRoom];
  size_t size_ = 0;
};

template <typename Out>
void AppendNumber(Out& out, int64_t value) {
  // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room. It
  // writes no closing null, hence the length from its end pointer.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out += std::string_view(digits, static_cast<size_t>(end - digits));
}

// A character that a JSON text writes escaped: a quote, a backslash or a
// control character.
template <typename Out>
void AppendEscaped(Out& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default: {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    }
  }
}

// A text in quotes, with the escapes the JSON library writes: runs of plain
// characters are copied whole.
template <typename Out>
void AppendText(Out& out, std::string_view text) {
  out += '"';
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // As an unsigned value, a byte of a multi-byte UTF-8 character is 0x80 or more and is copied
    // as it is; as a signed char it could be negative and pass for a control character.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Copies the plain characters since the last escape. For a"b, the quote at 1 first adds the
    // run a, then its escape, and the next run starts at 2; the b is added after the loop.
    out += text.substr(run, i - run);
    AppendEscaped(out, text[i]);
    run = i + 1;
  }
  out += text.substr(run);
  out += '"';
}

// A member's name: the format's own names need no escapes.
template <typename Out>
void AppendKey(Out& out, std::string_view key) {
  out += '"';
  out += key;
  out += "\": ";
}

// Members of an object being written: one line, or one member a line at a
// depth.
template <typename Out>
class Members {
 public:
  Members(Out& out, bool spread, size_t depth) : out_(out), spread_(spread), depth_(depth) {
    out_ += spread_ ? "{\n" : "{";
  }

  // Writes the separator and the name and returns the output, to which the caller must add exactly
  // one value before the next Key or Close. The comma comes before each member but the first, so
  // optional members can be left out without leaving a stray one.
  Out& Key(std::string_view key) {
    if (count_++ > 0) out_ += spread_ ? ",\n" : ", ";
    // The depth is that of the line with the object's opening brace: at depth 1 members stand four
    // spaces in and the closing brace two. Objects on one line do not use it, so callers pass 0.
    if (spread_) out_.append(2 * (depth_ + 1), ' ');
    AppendKey(out_, key);
    return out_;
  }
  void Number(std::string_view key, int64_t value) { AppendNumber(Key(key), value); }
  void Flag(std::string_view key) { Key(key) += "true"; }
  void Close() {
    if (spread_) {
      out_ += '\n';
      out_.append(2 * depth_, ' ');
    }
    out_ += '}';
  }

 private:
  Out& out_;
  bool spread_;
  size_t depth_;
  size_t count_ = 0;
};

// A list of items, each written by item at the depth below the list: one
// item a line, or "[]" when empty.
template <typename Item, typename Write>
void AppendList(std::string& out, const std::vector<Item>& items, size_t depth, Write write) {
  if (items.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (size_t i = 0; i < items.size(); ++i) {
    out.append(2 * (depth + 1), ' ');
    write(items[i], depth + 1);
    // JSON allows no comma after the last item, so that one gets only the line break.
    out += i + 1 < items.size() ? ",\n" : "\n";
  }
  out.append(2 * depth, ' ');
  out += ']';
}

void AppendKeyValue(std::string& out, uint16_t keyCode) {
  Members key(out, false, 0);
  // A code that can be told as fifths and mode is written so, any other as its plain number. Just
  // one of the two forms is written, as ReadKey refuses a mix.
  if (KeyCode::IsReadable(keyCode)) {
    key.Number("fifths", KeyCode::Fifths(keyCode));
    AppendText(key.Key("mode"), KeyCode::IsMinor(keyCode) ? "minor" : "major");
  } else {
    key.Number("keyCode", keyCode);
  }
  key.Close();
}

void AppendMeasureKey(std::string& out, const Score::MeasureKey& key) {
  Members fields(out, false, 0);
  fields.Number("measure", key.measure);
  fields.Key("key");
  // Goes straight to out, the same string that fields writes to, so the value lands right after
  // the name.
  AppendKeyValue(out, key.keyCode);
  fields.Close();
}

void AppendSettings(Members<std::string>& fields, const Score::Settings& settings) {
  if (settings.ignoreKey) fields.Flag("ignoreKey");
  if (settings.independentKeys) fields.Flag("independentKeys");
}

template <typename Out>
void WriteEntry(Out& out, const Score::Entry& entry, int32_t defaultPosition) {
  Members fields(out, false, 0);
  fields.Number("duration", entry.duration);
  // Left out when it is what ReadEntry would fill in. After an entry at 0 with duration 1024, one
  // at 1024 gets no position, while one at 2048 does.
  if (entry.position != defaultPosition) fields.Number("position", entry.position);
  if (entry.IsRest()) {
    fields.Flag("rest");
  } else {
    fields.Key("notes") += '[';
    for (size_t i = 0; i < entry.notes.size(); ++i) {
      if (i > 0) out += ", ";
      AppendText(out, entry.notes[i]);
    }
    out += ']';
  }
  fields.Close();
}

void AppendEntry(std::string& out, const Score::Entry& entry, int32_t defaultPosition) {
  EntryText text;
  WriteEntry(text, entry, defaultPosition);
  if (text.Fits()) {
    out += text.View();
  } else {
    // The first try went only to the local buffer, so out has nothing to undo and the entry is
    // written anew from its start.
    WriteEntry(out, entry, defaultPosition);
  }
}

void AppendCell(std::string& out, const Score::Cell& cell, size_t depth) {
  // A cell without entries stays on one line, such as {"measure": 3, "entries": []}. Layer 1 is
  // left out, as ReadCell takes it for granted.
  Members fields(out, !cell.entries.empty(), depth);
  fields.Number("measure", cell.measure);
  if (cell.layer != 1) fields.Number("layer", cell.layer);
  fields.Key("entries");
  int32_t next = 0;
  AppendList(out, cell.entries, depth + 1, [&](const Score::Entry& entry, size_t) {
    AppendEntry(out, entry, next);
    // Must follow the same sum and limit as ReadEntries; if they differed, positions left out here
    // would be read back wrong.
    next =
        static_cast<int32_t>(std::min<int64_t>(kMaxI32, int64_t{entry.position} + entry.duration));
  });
  fields.Close();
}

// The staff's cells, the first of them in cell already: one a line.
void AppendCells(std::string& out, JsonScoreFormat::CellSource& cells, Score::Cell& cell,
                 size_t depth) {
  out += "[\n";
  for (bool more = true; more;) {
    out.append(2 * (depth + 1), ' ');
    AppendCell(out, cell, depth + 1);
    // Asked for only after the cell is written, as Next fills the same cell again. The answer also
    // decides whether a comma follows.
    more = cells.Next(cell);
    out += more ? ",\n" : "\n";
  }
  out.append(2 * depth, ' ');
  out += ']';
}

void AppendStaff(std::string& out, const Score::Staff& staff, JsonScoreFormat::CellSource& cells,
                 Score::Cell& cell, size_t depth) {
  cells.Start(staff);
  // The first cell is fetched before anything is written, as the layout of the opening brace
  // depends on whether there is one. It stays in cell until AppendCells writes it. The staff's own
  // cells are not looked at here; only the source decides.
  const bool anyCell = cells.Next(cell);
  const bool spread = !staff.settingChanges.empty() || !staff.cellKeys.empty() || anyCell;
  Members fields(out, spread, depth);
  fields.Number("number", staff.number);
  if (!staff.name.empty()) AppendText(fields.Key("name"), staff.name);
  AppendSettings(fields, staff.settings);
  if (!staff.settingChanges.empty()) {
    fields.Key("settingChanges");
    AppendList(out, staff.settingChanges, depth + 1,
               [&](const Score::SettingsChange& change, size_t) {
                 Members item(out, false, 0);
                 item.Number("measure", change.measure);
                 if (change.position != 0) item.Number("position", change.position);
                 AppendSettings(item, change.settings);
                 item.Close();
               });
  }
  if (!staff.cellKeys.empty()) {
    fields.Key("cellKeys");
    AppendList(out, staff.cellKeys, depth + 1,
               [&](const Score::MeasureKey& key, size_t) { AppendMeasureKey(out, key); });
  }
  if (anyCell) {
    fields.Key("cells");
    AppendCells(out, cells, cell, depth + 1);
  }
  fields.Close();
}

// Text is handed on once this much has gathered.
constexpr size_t kPiece = 1 << 20;

}  // namespace

Score JsonScoreFormat::Read(std::string_view bytes) { return ReadWith(bytes, nullptr); }

// Each cell goes to the sink as soon as it is read, and the staves of the returned score hold
// none. A later error does not take back what the sink already has, so its caller must be ready to
// drop it.
Score JsonScoreFormat::Read(std::string_view bytes, const CellSink& cells) {
  return ReadWith(bytes, &cells);
}

Score JsonScoreFormat::ReadWith(std::string_view bytes, const CellSink* cells) {
  try {
    JsonCursor cursor(bytes);
    Score score = ReadScore(cursor, bytes, cells);
    cursor.End();
    return score;
  } catch (const JsonCursor::Malformed& malformed) {
    // The cursor has found broken text, but the library's words for it are more telling. Should
    // the library accept the text, the cursor's own offset is used.
    if (auto problem = FirstProblem(bytes).Find()) throw *problem;
    throw ProgramError(TextPosition::At(bytes, malformed.offset).ToString(), "syntax error");
  } catch (const ProgramError&) {
    // Problems of the text itself come first, wherever they stand.
    if (auto problem = FirstProblem(bytes).Find()) throw *problem;
    throw;
  }
}

std::string JsonScoreFormat::Write(const Score& score) {
  std::string text;
  OwnCells cells;
  Write(score, cells, [&](std::string_view piece) { text += piece; });
  return text;
}

void JsonScoreFormat::OwnCells::Start(const Score::Staff& staff) {
  // Only a pointer is kept, so the staff must stay alive and unchanged until its last cell is
  // taken.
  cells_ = &staff.cells;
  next_ = 0;
}

bool JsonScoreFormat::OwnCells::Next(Score::Cell& cell) {
  // Also false before the first Start, when there is no list to read from.
  if (cells_ == nullptr || next_ == cells_->size()) return false;
  cell = (*cells_)[next_++];
  return true;
}

void JsonScoreFormat::Write(const Score& score, CellSource& cells, const Sink& sink) {
  std::string out;
  // The staves are written even when there are none, so an empty score is one line such as
  // {"measureCount": 4, "staves": []}. Hidden layers are plain numbers and do not spread it.
  const bool spread = !score.staves.empty() || !score.keys.empty();
  Members fields(out, spread, 0);
  if (score.hostVersion) AppendText(fields.Key("hostVersion"), WordText::Hex(*score.hostVersion));
  if (score.layerCount != Score::kDefaultLayerCount) fields.Number("layerCount", score.layerCount);
  if (!score.hiddenLayers.empty()) {
    fields.Key("hiddenLayers") += '[';
    for (size_t i = 0; i < score.hiddenLayers.size(); ++i) {
      if (i > 0) out += ", ";
      AppendNumber(out, score.hiddenLayers[i]);
    }
    out += ']';
  }
  fields.Number("measureCount", score.measureCount);
  if (!score.keys.empty()) {
    fields.Key("keys");
    AppendList(out, score.keys, 1,
               [&](const Score::MeasureKey& key, size_t) { AppendMeasureKey(out, key); });
  }
  fields.Key("staves");
  Score::Cell cell;
  AppendList(out, score.staves, 1, [&](const Score::Staff& staff, size_t depth) {
    AppendStaff(out, staff, cells, cell, depth);
    // Tested only between staves, so a piece can be much longer than the limit when a staff is.
    // The sink must use the piece before it returns, as the string is then cleared. The commas and
    // brackets that AppendList still adds go into the next piece.
    if (out.size() >= kPiece) {
      sink(out);
      out.clear();
    }
  });
  fields.Close();
  out += '\n';
  // The rest is handed on at the end whatever its size, so a sink is called at least once, and a
  // small score comes in a single piece.
  sink(out);
}

}  // namespace hostprogram
