#include "hostprogram/engraving/ScoreEngraving.h"

#include <algorithm>
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hostprogram/model/AccidentalRule.h"
#include "hostprogram/model/AccidentalSigns.h"
#include "hostprogram/model/KeyCode.h"

namespace hostprogram {

namespace {

// Also written as the MusicXML divisions, so score durations go into the text unscaled.
constexpr int32_t kQuarter = 1024;
constexpr int32_t kWhole = 4 * kQuarter;

// A note name such as "F#4" taken apart.
struct Written {
  char step = 'C';
  int alter = 0;
  int octave = 4;

  int Midi() const {
    // Indexed from A, so C is at 2. "F#4" gives 12 * 5 + 5 + 1 = 66. The step has to be a capital
    // from A to G, or the index leaves the table.
    static constexpr std::array<int, 7> kSemitones = {9, 11, 0, 2, 4, 5, 7};
    return 12 * (octave + 1) + kSemitones[static_cast<size_t>(step - 'A')] + alter;
  }
};

// The letter is taken before the signs, so in "Bb3" the B is the step and the b a flat. An empty
// name reads as C4, and a name without an octave gets octave 4. Text after the signs that is no
// number makes std::stoi throw.
Written Parse(const std::string& name) {
  Written written{name.empty() ? 'C' : name[0], 0, 4};
  size_t at = 1;
  for (; at < name.size(); ++at) {
    const char c = name[at];
    if (c == '#')
      ++written.alter;
    else if (c == 'x')
      written.alter += 2;
    else if (c == 'b')
      --written.alter;
    else
      break;
  }
  if (at < name.size()) written.octave = std::stoi(name.substr(at));
  return written;
}

// Whether a change of key signature from one of so many fifths to another
// drops sharps or flats of the old one, which are then cancelled by naturals.
bool DropsSigns(int from, int to) { return from > 0 ? to < from : from < 0 && to > from; }

// The cells of a staff's measure that hold entries, in the order they are
// written.
std::vector<const Score::Cell*> CellsOf(const Score::Staff& staff, uint16_t measure) {
  std::vector<const Score::Cell*> cells;
  for (const auto& cell : staff.cells) {
    if (cell.measure == measure && !cell.entries.empty()) cells.push_back(&cell);
  }
  return cells;
}

// The sign of every note of the cells, in the order they are written: the
// layers are read together as one staff, and every note gets the sign it
// needs to read as its pitch.
std::vector<std::optional<int>> SignsOf(const std::vector<const Score::Cell*>& cells, int fifths) {
  std::vector<AccidentalRule::Note> notes;
  for (const auto* cell : cells) {
    for (const auto& entry : cell->entries) {
      for (const auto& name : entry.notes) {
        const Written written = Parse(name);
        AccidentalRule::Note note;
        note.position = entry.position;
        note.letter = written.step;
        note.octave = written.octave;
        note.alteration = written.alter;
        notes.push_back(note);
      }
    }
  }
  const std::vector<AccidentalRule::Expectation> allWritten(notes.size(), {true, std::nullopt});
  AccidentalRule::PlaceSigns(notes, fifths, allWritten);
  std::vector<std::optional<int>> signs;
  signs.reserve(notes.size());
  for (const auto& note : notes) signs.push_back(note.sign);
  return signs;
}

// The note type and dots of a duration, empty when it has none.
std::pair<std::string, int> TypeOf(int32_t duration) {
  // Dots are tested by multiplying, which avoids fractions: 1536 * 2 equals 1024 * 3, a dotted
  // quarter, and 1792 * 4 equals 1024 * 7, a doubly dotted one. A length such as 1000 fits nothing
  // and gets no type.
  static const std::vector<std::pair<int32_t, std::string>> kTypes = {
      {2 * kWhole, "breve"},  {kWhole, "whole"},        {kWhole / 2, "half"},
      {kQuarter, "quarter"},  {kQuarter / 2, "eighth"}, {kQuarter / 4, "16th"},
      {kQuarter / 8, "32nd"}, {kQuarter / 16, "64th"}};
  for (const auto& [length, name] : kTypes) {
    if (duration == length) return {name, 0};
    if (duration * 2 == length * 3) return {name, 1};
    if (duration * 4 == length * 7) return {name, 2};
  }
  return {"", 0};
}

void Text(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).text() = value.c_str();
}

// The length of each measure: the latest end of an entry in it, a whole note
// when it has none.
std::vector<int32_t> MeasureLengths(const Score& score) {
  // Measures count from 1, so index 0 is spare and a measure number can be used directly.
  std::vector<int32_t> lengths(score.measureCount + 1, 0);
  for (const auto& staff : score.staves) {
    for (const auto& cell : staff.cells) {
      int32_t at = 0;
      for (const auto& entry : cell.entries) {
        // A gap before an entry counts: a quarter at 0 and another at 2048 end at 3072.
        at = std::max(at, entry.position) + entry.duration;
        if (cell.measure < lengths.size())
          lengths[cell.measure] = std::max(lengths[cell.measure], at);
      }
    }
  }
  for (auto& length : lengths) length = length == 0 ? kWhole : length;
  return lengths;
}

std::pair<int32_t, int32_t> TimeOf(int32_t length) {
  // The largest unit that divides the length wins: 3072 becomes 3/4, not 6/8, and 3584 becomes
  // 7/8. A length that no unit divides is shown as 4/4.
  for (const int32_t unit : {kQuarter, kQuarter / 2, kQuarter / 4}) {
    if (length % unit == 0) return {length / unit, kWhole / unit};
  }
  return {4, 4};
}

// The key value of a staff's measure: its own cell key where it keeps
// independent keys, else the score's.
uint16_t KeyAt(const Score& score, const Score::Staff& staff, uint16_t measure) {
  // A measure without a cell key of its own falls through to the score's keys.
  if (staff.settings.independentKeys) {
    for (const auto& key : staff.cellKeys) {
      if (key.measure == measure) return key.keyCode;
    }
  }
  uint16_t code = 0;
  uint16_t from = 0;
  for (const auto& key : score.keys) {
    // Picks the latest key at or before the measure without needing a sorted list; of two keys at
    // one measure the later in the list wins. With none, the code stays 0.
    if (key.measure <= measure && key.measure >= from) {
      code = key.keyCode;
      from = key.measure;
    }
  }
  return code;
}

bool LowStaff(const Score::Staff& staff) {
  long sum = 0;
  long count = 0;
  for (const auto& cell : staff.cells) {
    for (const auto& entry : cell.entries) {
      for (const auto& name : entry.notes) {
        sum += Parse(name).Midi();
        ++count;
      }
    }
  }
  // Tests whether the average pitch lies below middle C (60) without dividing: C3 and B4 sum to
  // 119, under 120, so the staff is low. A staff without notes is not low.
  return count != 0 && sum < 60 * count;
}

// Writes one staff's part, measure by measure.
class PartWriter {
 public:
  // Only references are kept, so the score, the staff and the lengths must outlive the writer.
  PartWriter(const Score& score, const Score::Staff& staff, const std::vector<int32_t>& lengths)
      : score_(score), staff_(staff), lengths_(lengths) {}

  void Write(pugi::xml_node part) {
    for (uint16_t m = 1; m <= score_.measureCount; ++m) {
      auto measure = part.append_child("measure");
      measure.append_attribute("number") = std::to_string(m).c_str();
      // Has to run before Layers, which takes its key from key_ as set here.
      Attributes(measure, m);
      Layers(measure, m);
    }
  }

 private:
  void Attributes(pugi::xml_node measure, uint16_t m) {
    const uint16_t key = KeyAt(score_, staff_, m);
    const auto time = TimeOf(lengths_[m]);
    const bool keyChanges = m == 1 || key != key_;
    const bool timeChanges = m == 1 || time != time_;
    key_ = key;
    time_ = time;
    if (!keyChanges && !timeChanges) return;
    auto attributes = measure.append_child("attributes");
    if (m == 1) Text(attributes, "divisions", std::to_string(kQuarter));
    if (keyChanges && KeyCode::IsReadable(key)) Key(attributes, key);
    if (timeChanges) {
      auto element = attributes.append_child("time");
      Text(element, "beats", std::to_string(time.first));
      Text(element, "beat-type", std::to_string(time.second));
    }
    if (m == 1) {
      auto clef = attributes.append_child("clef");
      const bool low = LowStaff(staff_);
      Text(clef, "sign", low ? "F" : "G");
      Text(clef, "line", low ? "4" : "2");
    }
  }

  // The key signature, with the old one's fifths to cancel when it drops
  // some of its sharps or flats.
  void Key(pugi::xml_node attributes, uint16_t key) {
    const int fifths = KeyCode::Fifths(key);
    auto element = attributes.append_child("key");
    if (DropsSigns(fifths_, fifths)) Text(element, "cancel", std::to_string(fifths_));
    Text(element, "fifths", std::to_string(fifths));
    Text(element, "mode", KeyCode::IsMinor(key) ? "minor" : "major");
    fifths_ = fifths;
  }

  void Layers(pugi::xml_node measure, uint16_t m) {
    const auto cells = CellsOf(staff_, m);
    signs_ = SignsOf(cells, fifths_);
    next_ = 0;
    for (const auto* cell : cells) {
      if (cell != cells.front()) Move(measure, "backup", at_);
      at_ = 0;
      for (const auto& entry : cell->entries) Entry(measure, cell->layer, entry);
    }
    if (!cells.empty()) return;
    auto rest = measure.append_child("note");
    rest.append_child("rest").append_attribute("measure") = "yes";
    Text(rest, "duration", std::to_string(lengths_[m]));
    Text(rest, "voice", "1");
  }

  void Move(pugi::xml_node measure, const char* name, int32_t length) {
    if (length <= 0) return;
    Text(measure.append_child(name), "duration", std::to_string(length));
  }

  void Entry(pugi::xml_node measure, uint16_t layer, const Score::Entry& entry) {
    if (entry.position > at_) Move(measure, "forward", entry.position - at_);
    if (entry.position < at_) Move(measure, "backup", at_ - entry.position);
    at_ = entry.position + entry.duration;
    if (entry.IsRest()) {
      auto note = measure.append_child("note");
      note.append_child("rest");
      Timing(note, layer, entry.duration);
      return;
    }
    for (size_t i = 0; i < entry.notes.size(); ++i) {
      auto note = measure.append_child("note");
      if (i > 0) note.append_child("chord");
      const Written written = Parse(entry.notes[i]);
      auto pitch = note.append_child("pitch");
      Text(pitch, "step", std::string(1, written.step));
      if (written.alter != 0) Text(pitch, "alter", std::to_string(written.alter));
      Text(pitch, "octave", std::to_string(written.octave));
      Timing(note, layer, entry.duration);
      Accidental(note, signs_[next_++]);
    }
  }

  void Timing(pugi::xml_node note, uint16_t layer, int32_t duration) {
    Text(note, "duration", std::to_string(duration));
    Text(note, "voice", std::to_string(layer));
    const auto [type, dots] = TypeOf(duration);
    // Without a matching type the duration alone gives the length.
    if (type.empty()) return;
    Text(note, "type", type);
    for (int d = 0; d < dots; ++d) note.append_child("dot");
  }

  void Accidental(pugi::xml_node note, std::optional<int> sign) {
    const auto name = sign ? AccidentalSigns::NameOf(*sign) : std::nullopt;
    if (name) Text(note, "accidental", std::string(*name));
  }

  const Score& score_;
  const Score::Staff& staff_;
  const std::vector<int32_t>& lengths_;
  uint16_t key_ = 0;
  std::pair<int32_t, int32_t> time_;
  // The key signature shown, which the notes read against: a key that has no
  // readable form shows none and leaves the one before.
  int fifths_ = 0;
  int32_t at_ = 0;
  std::vector<std::optional<int>> signs_;
  size_t next_ = 0;
};

// The id of a staff's part: "S" and its number.
std::string PartId(uint16_t staff) {
  std::string id = "S";
  id += std::to_string(staff);
  return id;
}

}  // namespace

std::string ScoreEngraving::Of(const Score& score) {
  pugi::xml_document document;
  auto root = document.append_child("score-partwise");
  root.append_attribute("version") = "4.0";
  auto list = root.append_child("part-list");
  const auto lengths = MeasureLengths(score);
  for (const auto& staff : score.staves) {
    const std::string id = PartId(staff.number);
    auto entry = list.append_child("score-part");
    entry.append_attribute("id") = id.c_str();
    Text(entry, "part-name",
         staff.name.empty() ? "Staff " + std::to_string(staff.number) : staff.name);
  }
  for (const auto& staff : score.staves) {
    auto part = root.append_child("part");
    part.append_attribute("id") = PartId(staff.number).c_str();
    PartWriter(score, staff, lengths).Write(part);
  }
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  return text.str();
}

}  // namespace hostprogram
