#include "hostprogram/json/JsonScoreWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

#include "hostprogram/common/WordText.h"
#include "hostprogram/model/KeyCode.h"

namespace hostprogram {

namespace {

constexpr int64_t kMaxI32 = std::numeric_limits<int32_t>::max();

// The layout of JsonScoreWriter::Write. An object or list is
// spread over lines when it holds a list that is not empty and holds
// objects; every other one is written on one line.

// The text of one entry, put together in place: nearly every entry's text
// fits the room, and is then added to the file's text in one piece. What
// does not fit is noticed, and written again straight into the file's text.
class EntryText {
 public:
  EntryText& operator+=(char c) {
    if (size_ < kRoom) text_[size_] = c;
    ++size_;
    return *this;
  }
  EntryText& operator+=(std::string_view text) {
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
  std::string_view View() const { return {text_, size_}; }

 private:
  static constexpr size_t kRoom = 240;
  char text_[kRoom];
  size_t size_ = 0;
};

template <typename Out>
void AppendNumber(Out& out, int64_t value) {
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
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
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

  Out& Key(std::string_view key) {
    if (count_++ > 0) out_ += spread_ ? ",\n" : ", ";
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
    out += i + 1 < items.size() ? ",\n" : "\n";
  }
  out.append(2 * depth, ' ');
  out += ']';
}

void AppendKeyValue(std::string& out, uint16_t keyCode) {
  Members key(out, false, 0);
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
    WriteEntry(out, entry, defaultPosition);
  }
}

void AppendCell(std::string& out, const Score::Cell& cell, size_t depth) {
  Members fields(out, !cell.entries.empty(), depth);
  fields.Number("measure", cell.measure);
  if (cell.layer != 1) fields.Number("layer", cell.layer);
  fields.Key("entries");
  int32_t next = 0;
  AppendList(out, cell.entries, depth + 1, [&](const Score::Entry& entry, size_t) {
    AppendEntry(out, entry, next);
    next =
        static_cast<int32_t>(std::min<int64_t>(kMaxI32, int64_t{entry.position} + entry.duration));
  });
  fields.Close();
}

// The staff's cells, the first of them in cell already: one a line.
void AppendCells(std::string& out, JsonScoreWriter::CellSource& cells, Score::Cell& cell,
                 size_t depth) {
  out += "[\n";
  for (bool more = true; more;) {
    out.append(2 * (depth + 1), ' ');
    AppendCell(out, cell, depth + 1);
    more = cells.Next(cell);
    out += more ? ",\n" : "\n";
  }
  out.append(2 * depth, ' ');
  out += ']';
}

void AppendStaff(std::string& out, const Score::Staff& staff, JsonScoreWriter::CellSource& cells,
                 Score::Cell& cell, size_t depth) {
  cells.Start(staff);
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

std::string JsonScoreWriter::Write(const Score& score) {
  std::string text;
  OwnCells cells;
  Write(score, cells, [&](std::string_view piece) { text += piece; });
  return text;
}

void JsonScoreWriter::OwnCells::Start(const Score::Staff& staff) {
  cells_ = &staff.cells;
  next_ = 0;
}

bool JsonScoreWriter::OwnCells::Next(Score::Cell& cell) {
  if (cells_ == nullptr || next_ == cells_->size()) return false;
  cell = (*cells_)[next_++];
  return true;
}

void JsonScoreWriter::Write(const Score& score, CellSource& cells, const Sink& sink) {
  std::string out;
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
    if (out.size() >= kPiece) {
      sink(out);
      out.clear();
    }
  });
  fields.Close();
  out += '\n';
  sink(out);
}

}  // namespace hostprogram
