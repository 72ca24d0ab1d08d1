#include "hostprogram/musicxml/ScoreReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/HostAbi.h"
#include "hostprogram/ProgramError.h"
#include "hostprogram/score/KeyCode.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

bool IsWholeNumber(pugi::xml_node node) {
  const double value = node.text().as_double(std::nan(""));
  return std::isfinite(value) && value == std::floor(value);
}

// How many of <pitch>, <unpitched> and <rest> a note holds: MusicXML allows
// one, and a rewritten note would keep a second as it is.
int SoundCount(pugi::xml_node note) {
  int count = 0;
  for (auto child : note.children()) {
    const std::string name = child.name();
    if (name == "pitch" || name == "unpitched" || name == "rest") ++count;
  }
  return count;
}

}  // namespace

ScoreReader::ScoreReader(const ScoreTree& tree, const ScoreLayout& layout,
                         const DurationUnits& units)
    : tree_(tree),
      layout_(layout),
      units_(units),
      keys_(layout.StaffCount(), layout.MeasureCount()) {}

void ScoreReader::Read(sim::Document& document) {
  layerCount_ = document.MaxLayers();
  for (const auto& part : layout_.Parts()) {
    std::vector<uint16_t> current(part.staffCount, 0);
    Cursor cursor;
    cursor.part = &part;
    for (auto measure : part.element.children("measure")) {
      ++cursor.measureIndex;
      ReadKeys(part, measure, cursor.measureIndex, current);
      cursor.measure = measure;
      cursor.position = 0;
      cursor.head.reset();
      ReadMeasure(cursor);
    }
  }
  for (uint16_t staff = 1; staff <= layout_.StaffCount(); ++staff) document.AddStaff(staff);
  document.SetMeasureCount(layout_.MeasureCount());
  keys_.ApplyTo(document);
  Store(document);
}

// A key given anywhere in a measure holds for the whole measure: the
// document keeps one key per cell. Minor gives the minor mode, every other
// mode (major, none, the church modes) the major one, since only the
// signature's accidentals decide how its notes are spelled.
void ScoreReader::ReadKeys(const ScoreLayout::Part& part, pugi::xml_node measure,
                           uint16_t measureIndex, std::vector<uint16_t>& current) {
  for (auto attributes : measure.children("attributes")) {
    for (auto key : attributes.children("key")) {
      if (!key.child("fifths") || !IsWholeNumber(key.child("fifths"))) {
        throw ProgramError(tree_.Where(key), "part " + part.id + " measure " +
                                                 measure.attribute("number").value() +
                                                 ": only key signatures given by fifths are read");
      }
      const uint16_t value = KeyCode::FromFifths(key.child("fifths").text().as_int(),
                                                 std::string(key.child_value("mode")) == "minor");
      const int number = key.attribute("number").as_int(0);
      for (int staff = 1; staff <= part.staffCount; ++staff) {
        if (number == 0 || number == staff) current[static_cast<size_t>(staff - 1)] = value;
      }
    }
  }
  for (uint16_t staff = 0; staff < part.staffCount; ++staff) {
    keys_.Set(static_cast<uint16_t>(part.firstStaff + staff), measureIndex, current[staff]);
  }
}

void ScoreReader::ReadMeasure(Cursor& cursor) {
  for (auto child : cursor.measure.children()) {
    const std::string name = child.name();
    if (name == "attributes") {
      if (child.child("divisions")) cursor.divisions = child.child("divisions").text().as_llong();
    } else if (name == "backup") {
      cursor.position -= LengthOf(cursor, child);
      cursor.head.reset();
      if (cursor.position < 0) {
        throw ProgramError(Place(cursor, child), "<backup> goes back past the measure's start");
      }
    } else if (name == "forward") {
      cursor.position += LengthOf(cursor, child);
      cursor.head.reset();
    } else if (name == "note") {
      ReadNote(cursor, child);
    }
  }
}

void ScoreReader::ReadNote(Cursor& cursor, pugi::xml_node note) {
  if (SoundCount(note) > 1) {
    throw ProgramError(Place(cursor, note),
                       "a note with more than one of <pitch>, <unpitched> and <rest>");
  }
  if (note.child("chord")) {
    JoinChord(cursor, note);
    return;
  }
  cursor.head.reset();
  if (note.child("grace")) {
    leftOut_.insert(LeftOutKind::Grace);
    return;
  }
  const int64_t length = LengthOf(cursor, note);
  if (note.child("cue")) {
    leftOut_.insert(LeftOutKind::Cue);
  } else if (note.child("unpitched")) {
    leftOut_.insert(LeftOutKind::Unpitched);
  } else {
    StartChord(cursor, note, length);
  }
  cursor.position += length;
}

// A chord note joins the entry of the note before it; a chord note whose
// head was left out, or that is itself of a kind left out, stays out.
void ScoreReader::JoinChord(Cursor& cursor, pugi::xml_node note) {
  if (note.child("grace")) leftOut_.insert(LeftOutKind::Grace);
  if (note.child("cue")) leftOut_.insert(LeftOutKind::Cue);
  if (note.child("unpitched")) leftOut_.insert(LeftOutKind::Unpitched);
  if (!cursor.head || !note.child("pitch") || note.child("grace") || note.child("cue")) return;
  ChordRecord& chord = pending_[cursor.head->first][cursor.head->second];
  if (chord.entry.IsRest()) return;
  if (chord.notes.size() >= hostabi::kMaxNotesPerEntry) {
    throw ProgramError(
        Place(cursor, note, chord.cell.staff),
        "a chord of more than " + std::to_string(hostabi::kMaxNotesPerEntry) + " notes");
  }
  const auto id = static_cast<int16_t>(chord.notes.size() + 1);
  chord.entry.notes.push_back(NoteOf(note, keys_.At(chord.cell.staff, chord.cell.measure), id));
  chord.notes.push_back(note);
}

void ScoreReader::StartChord(Cursor& cursor, pugi::xml_node note, int64_t length) {
  const uint16_t staff = StaffOf(cursor, note);
  if (!note.child("pitch") && !note.child("rest")) {
    throw ProgramError(Place(cursor, note, staff), "a note without pitch or rest");
  }
  if (length < 1 || length > std::numeric_limits<uint16_t>::max()) {
    throw ProgramError(Place(cursor, note, staff), "a duration the host cannot hold in 16 bits (" +
                                                       std::to_string(length) + " units)");
  }
  if (cursor.position > std::numeric_limits<int32_t>::max()) {
    throw ProgramError(Place(cursor, note, staff), "a position past the host's range");
  }
  ChordRecord chord;
  chord.cell = {staff, cursor.measureIndex, LayerOf(cursor, staff, note)};
  chord.entry.duration = static_cast<uint16_t>(length);
  chord.entry.measurePosition = static_cast<int32_t>(cursor.position);
  if (note.child("pitch")) {
    chord.entry.entryFlags = hostabi::kEntryIsNote;
    chord.entry.notes.push_back(NoteOf(note, keys_.At(staff, cursor.measureIndex), 1));
  }
  chord.notes.push_back(note);
  auto& cell = pending_[chord.cell];
  cursor.head = {chord.cell, cell.size()};
  cell.push_back(std::move(chord));
}

sim::Note ScoreReader::NoteOf(pugi::xml_node note, uint16_t keyValue, int16_t id) const {
  const auto pitch = note.child("pitch");
  const std::string step = pitch.child_value("step");
  const auto alter = pitch.child("alter");
  if (step.size() != 1 || sim::PitchSpelling::LetterIndex(step[0]) < 0 ||
      !IsWholeNumber(pitch.child("octave"))) {
    throw ProgramError(tree_.Where(note), "a pitch without a valid step and octave");
  }
  if (alter && !IsWholeNumber(alter)) {
    throw ProgramError(tree_.Where(note), "a microtonal alteration (" +
                                              std::string(alter.text().as_string()) +
                                              ") that the host cannot hold");
  }
  const sim::PitchSpelling::Written written{step[0], alter.text().as_int(0),
                                            pitch.child("octave").text().as_int()};
  const auto words = sim::PitchSpelling::FromWritten(written, keyValue);
  return sim::Note::InUse(words.pitchWord1, words.pitchWord2, id);
}

uint16_t ScoreReader::LayerOf(const Cursor& cursor, uint16_t staff, pugi::xml_node note) {
  const std::string voice = note.child("voice") ? note.child_value("voice") : "1";
  auto& voices = voices_[staff];
  const auto it = std::find(voices.begin(), voices.end(), voice);
  if (it != voices.end()) return static_cast<uint16_t>(it - voices.begin());
  if (static_cast<int>(voices.size()) >= layerCount_) {
    throw ProgramError(Place(cursor, note, staff), "voice " + voice + " is voice " +
                                                       std::to_string(voices.size() + 1) +
                                                       " of the staff, which has only " +
                                                       std::to_string(layerCount_) + " layers");
  }
  voices.push_back(voice);
  return static_cast<uint16_t>(voices.size() - 1);
}

uint16_t ScoreReader::StaffOf(const Cursor& cursor, pugi::xml_node note) const {
  const int staff = note.child("staff") ? note.child("staff").text().as_int(0) : 1;
  if (staff < 1 || staff > cursor.part->staffCount) {
    throw ProgramError(tree_.Where(note),
                       "part " + cursor.part->id + " has no staff " + note.child_value("staff"));
  }
  return static_cast<uint16_t>(cursor.part->firstStaff + staff - 1);
}

int64_t ScoreReader::LengthOf(const Cursor& cursor, pugi::xml_node element) const {
  const auto duration = element.child("duration");
  if (!duration || !IsWholeNumber(duration) || duration.text().as_llong() < 0) {
    throw ProgramError(Place(cursor, element),
                       "<" + std::string(element.name()) + "> without a whole-number duration");
  }
  return units_.Convert(duration.text().as_llong(), cursor.divisions);
}

// Each cell's entries go to the document in position order.
void ScoreReader::Store(sim::Document& document) {
  for (auto& [cell, chords] : pending_) {
    std::stable_sort(chords.begin(), chords.end(), [](const ChordRecord& a, const ChordRecord& b) {
      return a.entry.measurePosition < b.entry.measurePosition;
    });
    for (auto& chord : chords) {
      chord.entry.entryNumber = document.AddEntry(cell, chord.entry);
      chords_.emplace(chord.entry.entryNumber, std::move(chord));
    }
  }
  pending_.clear();
}

std::string ScoreReader::Place(const Cursor& cursor, pugi::xml_node node) const {
  return tree_.Where(node) + ": part " + cursor.part->id + " measure " +
         cursor.measure.attribute("number").value();
}

std::string ScoreReader::Place(const Cursor& cursor, pugi::xml_node node, uint16_t staff) const {
  return tree_.Where(node) + ": " + layout_.DescribeStaff(staff) + " measure " +
         cursor.measure.attribute("number").value();
}

}  // namespace hostprogram
