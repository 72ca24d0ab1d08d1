/*
 * Reads a score into the host's document in two stages. The first walks each part measure by
 * measure, with a cursor that counts time in ticks common to the whole score, and gathers chords
 * and written pitches in pending lists. The second chooses the duration unit, for which the
 * longest entry and the common divisor of all lengths must be known, and then stores the entries.
 * Within a measure the keys and transpositions are read before the notes, whose pitches are
 * converted with them. Kinds of notes and voices that are left out are recorded, and still move
 * the cursor where they take time.
 */
#include "hostprogram/musicxml/ScoreReader.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "host/HostAbi.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/model/KeyCode.h"
#include "hostprogram/musicxml/NoteContent.h"
#include "hostprogram/musicxml/XmlNumber.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

// The longest entry, in quarter notes, that any unit of at least one to a
// quarter note holds, and the farthest position.
constexpr int64_t kMostEntryQuarters = DurationUnits::kLongestDuration;
// Counted in quarter notes; Advance multiplies it by the ticks of a quarter note to limit a
// position.
constexpr int64_t kMostQuarters = std::numeric_limits<int32_t>::max();
constexpr int64_t kMostAlteration = 3;
constexpr int64_t kLowestOctave = 0;
constexpr int64_t kHighestOctave = 9;

// The children that a <note> holds at most once, and those of its <pitch>:
// a second one would leave the reading and the writing of the note unsure
// of which counts.
constexpr const char* kSingleNoteChildren[] = {"grace", "cue",      "chord", "pitch", "unpitched",
                                               "rest",  "duration", "voice", "staff"};
constexpr const char* kSinglePitchChildren[] = {"step", "alter", "octave"};

size_t CountOf(pugi::xml_node parent, const char* name) {
  const auto children = parent.children(name);
  return static_cast<size_t>(std::distance(children.begin(), children.end()));
}

// Whether an element given for staff number (0 for all) of a part holds for
// the part's staff.
bool HoldsFor(pugi::xml_node element, int staff) {
  // An element without a number reads as 0 and so holds for all staves of the part.
  const int number = element.attribute("number").as_int(0);
  return number == 0 || number == staff;
}

}  // namespace

ScoreReader::ScoreReader(const ScoreTree& tree, const ScoreLayout& layout)
    : tree_(tree),
      layout_(layout),
      keys_(layout.StaffCount(), layout.MeasureCount()),
      transpositions_(layout.StaffCount()) {}

void ScoreReader::Read(sim::Document& document) {
  // Has to come first, since every length and position below is in these ticks. LengthOf and
  // StartChord divide the value by the current divisions and rely on that leaving no remainder.
  ticksPerQuarter_ = DurationUnits::TicksPerQuarter(tree_);
  concertScore_ = tree_.Root().child("defaults").child("concert-score");
  layerCount_ = document.MaxLayers();
  for (const auto& part : layout_.Parts()) {
    // Made anew for each part and kept across its measures, so a key or transposition stays in
    // force until another replaces it.
    PartState state{std::vector<uint16_t>(part.staffCount, 0),
                    std::vector<Transposition>(part.staffCount)};
    // Divisions and time signature stay in the cursor from one measure to the next; the position,
    // the chord head and the count of grace notes start again in each measure.
    Cursor cursor;
    cursor.part = &part;
    for (auto measure : part.element.children("measure")) {
      ++cursor.measureIndex;
      cursor.measure = measure;
      cursor.position = 0;
      cursor.chordStart = 0;
      // Without this, a chord note at the start of a measure would join the last chord of the
      // measure before.
      cursor.head.reset();
      cursor.graces = 0;
      // Comes before the notes because NoteOf looks up the key and transposition of the cell,
      // wherever in the measure they are given.
      ReadAttributes(cursor, state);
      ReadMeasure(cursor);
    }
  }
  // Waits for all parts, because one unit has to suit every length in the score.
  ChooseUnits();
  for (uint16_t staff = 1; staff <= layout_.StaffCount(); ++staff) document.AddStaff(staff);
  document.SetMeasureCount(layout_.MeasureCount());
  keys_.ApplyTo(document);
  Store(document);
}

// A key or transposition given anywhere in a measure holds for the whole
// measure: the document keeps one key per cell. Minor gives the minor mode,
// every other mode (major, none, the church modes) the major one, since only
// the signature's accidentals decide how its notes are spelled. The cell's
// key is the concert key: the written key moved by the transposition.
void ScoreReader::ReadAttributes(const Cursor& cursor, PartState& state) {
  const auto& part = *cursor.part;
  for (auto attributes : cursor.measure.children("attributes")) {
    for (auto key : attributes.children("key")) {
      if (!key.child("fifths")) {
        throw ProgramError(Where(cursor, key), "only key signatures given by fifths are read");
      }
      const auto fifths =
          XmlNumber::InRange(key.child("fifths"), -KeyCode::kMostFifths, KeyCode::kMostFifths,
                             [&] { return Where(cursor, key); });
      const uint16_t value = KeyCode::FromFifths(static_cast<int>(fifths),
                                                 std::string(key.child_value("mode")) == "minor");
      for (int staff = 1; staff <= part.staffCount; ++staff) {
        if (HoldsFor(key, staff)) state.keys[static_cast<size_t>(staff - 1)] = value;
      }
    }
    for (auto clef : attributes.children("clef")) {
      // A percussion clef in any measure marks the staff for the whole score: Store leaves out all
      // its entries, also those of measures before the clef.
      if (std::string(clef.child_value("sign")) != "percussion") continue;
      for (int staff = 1; staff <= part.staffCount; ++staff) {
        if (HoldsFor(clef, staff))
          percussion_.insert(static_cast<uint16_t>(part.firstStaff + staff - 1));
      }
    }
    for (auto transpose : attributes.children("transpose")) {
      if (concertScore_) continue;
      const auto transposition =
          Transposition::Read(transpose, [&] { return Where(cursor, transpose); });
      for (int staff = 1; staff <= part.staffCount; ++staff) {
        if (HoldsFor(transpose, staff)) {
          state.transpositions[static_cast<size_t>(staff - 1)] = transposition;
        }
      }
    }
  }
  // Runs for each measure, with or without new attributes, so that every cell gets the key and
  // transposition in force.
  for (uint16_t index = 0; index < part.staffCount; ++index) {
    const auto staff = static_cast<uint16_t>(part.firstStaff + index);
    const uint16_t written = state.keys[index];
    const Transposition& transposition = state.transpositions[index];
    // A written key of 2 fifths with a KeyFifths of -2 gives a concert key of 0. The sum can leave
    // the range even though the written key was within it, hence the test.
    const int fifths = KeyCode::Fifths(written) + transposition.KeyFifths();
    if (fifths < -KeyCode::kMostFifths || fifths > KeyCode::kMostFifths) {
      throw ProgramError(Where(cursor, cursor.measure, staff),
                         "the written key of " + std::to_string(KeyCode::Fifths(written)) +
                             " fifths, " + transposition.Describe() + ", sounds in a key of " +
                             std::to_string(fifths) + " fifths, more than a key signature holds");
    }
    keys_.Set(staff, cursor.measureIndex, KeyCode::FromFifths(fifths, KeyCode::IsMinor(written)));
    transpositions_.Set(staff, cursor.measureIndex, transposition);
  }
}

void ScoreReader::ReadMeasure(Cursor& cursor) {
  // The children are taken in file order, because divisions, time signature and position hold from
  // where they stand onwards.
  for (auto child : cursor.measure.children()) {
    const std::string name = child.name();
    if (name == "attributes") {
      // TicksPerQuarter has read every <divisions> of the score.
      if (child.child("divisions")) cursor.divisions = *XmlNumber::Whole(child.child("divisions"));
      if (child.child("time")) {
        cursor.beats = child.child("time").child_value("beats");
        cursor.beatType = child.child("time").child("beat-type").text().as_int(4);
      }
    } else if (name == "backup") {
      // A voice written after a backup starts earlier in the measure, so entries can be gathered
      // out of time order; Store sorts them.
      cursor.position -= LengthOf(cursor, child, kMostQuarters);
      cursor.head.reset();
      if (cursor.position < 0) {
        throw ProgramError(Where(cursor, child), "<backup> goes back past the measure's start");
      }
    } else if (name == "forward") {
      Advance(cursor, LengthOf(cursor, child, kMostQuarters), child);
      cursor.head.reset();
    } else if (name == "note") {
      ReadNote(cursor, child);
    }
  }
}

void ScoreReader::ReadNote(Cursor& cursor, pugi::xml_node note) {
  // Once this has passed, looking up a child such as pitch or duration by name is unambiguous for
  // the rest of the reading.
  CheckNote(cursor, note);
  if (note.child("chord")) {
    JoinChord(cursor, note);
    return;
  }
  cursor.head.reset();
  // Kept apart because Advance moves the position past the note before its chord notes are read,
  // and they sound from its start.
  cursor.chordStart = cursor.position;
  const uint16_t staff = StaffOf(cursor, note);
  cursor.graceOrder = AccidentalRule::kMainNote;
  if (note.child("grace")) {
    leftOut_.insert(LeftOutKind::Grace);
    // Grace notes are numbered 1, 2, ... through the measure. They take no time, so the return
    // comes before any length is read and the position stays.
    cursor.graceOrder = ++cursor.graces;
    Place(cursor, note, staff, cursor.position);
    return;
  }
  // Cue and unpitched notes need their length too: they are left out of the document, but what
  // follows them has to keep its place.
  const int64_t length = LengthOf(cursor, note, kMostEntryQuarters);
  if (note.child("cue")) {
    leftOut_.insert(LeftOutKind::Cue);
    Place(cursor, note, staff, cursor.position);
  } else if (note.child("unpitched")) {
    leftOut_.insert(LeftOutKind::Unpitched);
    // One unpitched note is enough to make Store leave out the whole staff.
    percussion_.insert(staff);
  } else {
    if (!note.child("pitch") && !note.child("rest")) {
      throw ProgramError(Where(cursor, note, staff), "a note without pitch or rest");
    }
    const auto layer = LayerOf(cursor, staff, note);
    // When the staff has no layer left for the voice, no chord is started and the head stays
    // empty, so the chord notes that follow stay out as well. The pitch is still placed and the
    // time still passes.
    if (layer) StartChord(cursor, note, staff, *layer, length);
    Place(cursor, note, staff, cursor.position);
  }
  Advance(cursor, length, note);
}

// A chord note joins the entry of the note before it; a chord note whose
// head was left out, or that is itself of a kind left out, stays out.
void ScoreReader::JoinChord(Cursor& cursor, pugi::xml_node note) {
  if (note.child("grace")) leftOut_.insert(LeftOutKind::Grace);
  if (note.child("cue")) leftOut_.insert(LeftOutKind::Cue);
  if (note.child("unpitched")) {
    leftOut_.insert(LeftOutKind::Unpitched);
    percussion_.insert(StaffOf(cursor, note));
  }
  // Comes before the test below, so the written pitch is recorded even when the note does not join
  // an entry.
  Place(cursor, note, StaffOf(cursor, note), cursor.chordStart);
  if (!cursor.head || !note.child("pitch") || note.child("grace") || note.child("cue")) return;
  // The head is a cell and an index, which stay valid while the cell's list of chords grows.
  ChordRecord& chord = pending_[cursor.head->first][cursor.head->second].chord;
  if (chord.entry.IsRest()) {
    throw ProgramError(Where(cursor, note, chord.cell.staff),
                       "a pitch with <chord/> after a rest, which has no chord to join");
  }
  if (chord.notes.size() >= hostabi::kMaxNotesPerEntry) {
    throw ProgramError(
        Where(cursor, note, chord.cell.staff),
        "a chord of more than " + std::to_string(hostabi::kMaxNotesPerEntry) + " notes");
  }
  // StartChord has already put the head into notes, so the first chord note gets id 2.
  const auto id = static_cast<int16_t>(chord.notes.size() + 1);
  // The note is converted with the head's cell, so its key and transposition are those of the
  // head's staff even if the note names another staff.
  chord.entry.notes.push_back(NoteOf(cursor, note, chord.cell, id));
  chord.notes.push_back(note);
}

void ScoreReader::StartChord(Cursor& cursor, pugi::xml_node note, uint16_t staff, uint16_t layer,
                             int64_t length) {
  if (length == 0) throw ProgramError(Where(cursor, note, staff), "a note of no duration");
  // Only a longer entry replaces the record, so among equals the first one read is the one that
  // ChooseUnits names in its message.
  if (length > longestEntry_) {
    longestEntry_ = length;
    longest_ = {note, staff, cursor.measureIndex};
  }
  Pending pending;
  pending.chord.cell = {staff, cursor.measureIndex, layer};
  // The position goes back into the divisions of the file: with 12 ticks to a quarter note and 4
  // divisions, a division is 3 ticks and tick 18 is division 6.
  pending.chord.time = {cursor.divisions, cursor.position / (ticksPerQuarter_ / cursor.divisions),
                        cursor.beats, cursor.beatType};
  pending.duration = length;
  pending.position = cursor.position;
  // A rest gets neither the flag nor a note in its entry, though its element is kept in
  // chord.notes below.
  if (note.child("pitch")) {
    pending.chord.entry.entryFlags = hostabi::kEntryIsNote;
    pending.chord.entry.notes.push_back(NoteOf(cursor, note, pending.chord.cell, 1));
  }
  pending.chord.notes.push_back(note);
  auto& cell = pending_[pending.chord.cell];
  // The size is taken before the push, so it is the index that the new chord is about to get.
  cursor.head = {pending.chord.cell, cell.size()};
  cell.push_back(std::move(pending));
}

void ScoreReader::CheckNote(const Cursor& cursor, pugi::xml_node note) const {
  for (const char* name : kSingleNoteChildren) {
    if (CountOf(note, name) > 1) {
      throw ProgramError(Where(cursor, note),
                         "a <note> with more than one <" + std::string(name) + ">");
    }
  }
  // The loop above finds repeats of one kind; the sum also finds mixtures, such as a pitch
  // together with a rest.
  if (CountOf(note, "pitch") + CountOf(note, "unpitched") + CountOf(note, "rest") > 1) {
    throw ProgramError(Where(cursor, note),
                       "a <note> with more than one of <pitch>, <unpitched> and <rest>");
  }
  for (const char* name : kSinglePitchChildren) {
    if (CountOf(note.child("pitch"), name) > 1) {
      throw ProgramError(Where(cursor, note),
                         "a <pitch> with more than one <" + std::string(name) + ">");
    }
  }
}

sim::PitchSpelling::Written ScoreReader::WrittenOf(const Cursor& cursor,
                                                   pugi::xml_node note) const {
  const auto pitch = note.child("pitch");
  const std::string step = pitch.child_value("step");
  const auto place = [&] { return Where(cursor, note); };
  // The length is tested first, so step[0] is looked at only when there is exactly one character.
  if (step.size() != 1 || sim::PitchSpelling::LetterIndex(step[0]) < 0 || !pitch.child("octave")) {
    throw ProgramError(place(), "a pitch without a valid step and octave");
  }
  const auto alter = pitch.child("alter");
  // Tested ahead of the range, so that an alter of 0.5 is reported as microtonal.
  if (alter && XmlNumber::IsFraction(alter)) {
    throw ProgramError(place(), "a microtonal alteration (" +
                                    std::string(alter.text().as_string()) +
                                    ") that the host cannot hold");
  }
  const int64_t alteration =
      alter ? XmlNumber::InRange(alter, -kMostAlteration, kMostAlteration, place) : 0;
  const int64_t octave =
      XmlNumber::InRange(pitch.child("octave"), kLowestOctave, kHighestOctave, place);
  return {step[0], static_cast<int>(alteration), static_cast<int>(octave)};
}

sim::Note ScoreReader::NoteOf(const Cursor& cursor, pugi::xml_node note, sim::CellAddress cell,
                              int16_t id) const {
  // The written pitch is first moved to concert pitch and then expressed relative to the cell's
  // key. That key is the concert key, so the two steps cannot change places.
  const auto concert =
      transpositions_.At(cell.staff, cell.measure).ToConcert(WrittenOf(cursor, note));
  const auto words = sim::PitchSpelling::FromWritten(concert, keys_.At(cell.staff, cell.measure));
  return sim::Note::InUse(words.pitchWord1, words.pitchWord2, id);
}

// Records the written pitch of every pitched note, also of grace notes, cue notes and voices
// without a layer. Rests and unpitched notes have no pitch to record.
void ScoreReader::Place(const Cursor& cursor, pugi::xml_node note, uint16_t staff,
                        int64_t position) {
  if (!note.child("pitch")) return;
  PendingPlace place{staff, cursor.measureIndex, position, {}};
  place.placed.graceOrder = note.child("grace") ? cursor.graceOrder : AccidentalRule::kMainNote;
  place.placed.pitch = WrittenOf(cursor, note);
  place.placed.sign = NoteContent::SignOf(note);
  place.placed.tiedOver = NoteContent::EndsATie(note);
  place.placed.note = note;
  pendingPlaces_.push_back(place);
}

std::optional<uint16_t> ScoreReader::LayerOf(const Cursor& cursor, uint16_t staff,
                                             pugi::xml_node note) {
  const std::string voice = note.child("voice") ? note.child_value("voice") : "1";
  // The list belongs to the staff and lasts for the whole score, so a voice keeps its layer in all
  // measures. Layers go by first appearance: voices "1", "5" and "2", met in that order, get 0, 1
  // and 2.
  auto& voices = voices_[staff];
  const auto it = std::find(voices.begin(), voices.end(), voice);
  if (it != voices.end()) return static_cast<uint16_t>(it - voices.begin());
  if (static_cast<int>(voices.size()) < layerCount_) {
    voices.push_back(voice);
    return static_cast<uint16_t>(voices.size() - 1);
  }
  auto left =
      std::find_if(leftOutVoices_.begin(), leftOutVoices_.end(),
                   [&](const LeftOutVoice& v) { return v.staff == staff && v.voice == voice; });
  if (left == leftOutVoices_.end()) left = leftOutVoices_.insert(left, {staff, voice, {}});
  const std::string measure = cursor.measure.attribute("number").value();
  // Comparing with the last number is enough to list a measure once however many notes the voice
  // has in it, because a part's measures are read in order.
  if (left->measures.empty() || left->measures.back() != measure) left->measures.push_back(measure);
  return std::nullopt;
}

uint16_t ScoreReader::StaffOf(const Cursor& cursor, pugi::xml_node note) const {
  const auto element = note.child("staff");
  // A note without a staff element is on staff 1. StaffCountOf passes over chord notes, so one
  // that names a higher staff than the part was given is refused here.
  const auto staff = element ? XmlNumber::Whole(element) : std::optional<int64_t>(1);
  if (!staff || *staff < 1 || *staff > cursor.part->staffCount) {
    throw ProgramError(tree_.Where(note),
                       "part " + cursor.part->id + " has no staff " + note.child_value("staff"));
  }
  return static_cast<uint16_t>(cursor.part->firstStaff + *staff - 1);
}

// The length in ticks. A note may last as long as the host's durations hold
// at one unit to a quarter note; <backup> and <forward> may move as far as
// its positions reach.
int64_t ScoreReader::LengthOf(const Cursor& cursor, pugi::xml_node element, int64_t mostQuarters) {
  const auto duration = element.child("duration");
  // A missing duration and one that is not a whole number both become -1, so one test catches them
  // along with negative values.
  const int64_t value = duration ? XmlNumber::Whole(duration).value_or(-1) : -1;
  const std::string name = element.name();
  if (value < 0) {
    throw ProgramError(Where(cursor, element), "<" + name + "> without a whole-number duration");
  }
  // Tested before the conversion, so the ticks below cannot exceed mostQuarters quarter notes.
  if (value > mostQuarters * cursor.divisions) {
    throw ProgramError(Where(cursor, element),
                       "<" + name + "> of " + std::to_string(value) + " divisions, longer than " +
                           std::to_string(mostQuarters) + " quarter notes, which the host's " +
                           (name == "note" ? "durations" : "positions") + " cannot hold");
  }
  // With 12 ticks to a quarter note and 4 divisions, a duration of 6 becomes 18 ticks, one and a
  // half quarter notes.
  const int64_t ticks = value * (ticksPerQuarter_ / cursor.divisions);
  // The lengths of backups, forwards and left-out notes count as well, since positions are sums of
  // them and have to come out whole in the chosen unit. A length of 0 leaves the divisor as it is.
  lengthsDivisor_ = std::gcd(lengthsDivisor_, ticks);
  return ticks;
}

void ScoreReader::Advance(Cursor& cursor, int64_t length, pugi::xml_node element) {
  cursor.position += length;
  if (cursor.position > kMostQuarters * ticksPerQuarter_) {
    throw ProgramError(Where(cursor, element), "a position past the host's range");
  }
}

void ScoreReader::ChooseUnits() {
  // The divisor limits which units keep all lengths whole, and the longest entry has to fit in one
  // of them. If none fits, the message points to that entry.
  units_ = DurationUnits::Choose(ticksPerQuarter_, lengthsDivisor_, longestEntry_);
  if (!units_) {
    throw ProgramError(Where(longest_.note, longest_.staff, longest_.measure),
                       "a note too long for the host's 16-bit durations in every unit in which "
                       "the lengths of the score are whole");
  }
}

int32_t ScoreReader::PositionOf(int64_t ticks, pugi::xml_node note, uint16_t staff,
                                uint16_t measure) const {
  // Advance has limited the position in quarter notes only. In a unit finer than a quarter note
  // the number is larger, so it is tested again.
  const auto position = units_->FromTicks(ticks, std::numeric_limits<int32_t>::max());
  if (!position) {
    throw ProgramError(Where(note, staff, measure), "a position past the host's range");
  }
  return static_cast<int32_t>(*position);
}

// Each cell's entries go to the document in position order.
void ScoreReader::Store(sim::Document& document) {
  for (auto& [cell, chords] : pending_) {
    // Decided here rather than while reading, because a clef or an unpitched note late in the
    // score can still mark the staff.
    if (percussion_.count(cell.staff)) continue;
    // Stable, so entries of a cell at the same position keep the order in which they were read.
    std::stable_sort(chords.begin(), chords.end(),
                     [](const Pending& a, const Pending& b) { return a.position < b.position; });
    for (auto& pending : chords) {
      sim::Entry& entry = pending.chord.entry;
      // The result is used without a test because ChooseUnits has accepted the longest entry, and
      // no other is longer.
      entry.duration = static_cast<uint16_t>(
          *units_->FromTicks(pending.duration, DurationUnits::kLongestDuration));
      entry.measurePosition =
          PositionOf(pending.position, pending.chord.notes.front(), cell.staff, cell.measure);
      // The number is put into the entry before the chord moves to chords_, so the kept chord
      // carries the number it is filed under.
      entry.entryNumber = document.AddEntry(cell, entry);
      chords_.emplace(entry.entryNumber, std::move(pending.chord));
    }
  }
  pending_.clear();
  // Places are kept for percussion staves too, and in the order they were read, which after a
  // backup need not be the order of their positions.
  for (auto& place : pendingPlaces_) {
    place.placed.position =
        PositionOf(place.position, place.placed.note, place.staff, place.measure);
    placed_[{place.staff, place.measure}].push_back(place.placed);
  }
  pendingPlaces_.clear();
}

// For errors found before the note's staff is known; it names only the part.
std::string ScoreReader::Where(const Cursor& cursor, pugi::xml_node node) const {
  return tree_.Where(node) + ": part " + cursor.part->id + " measure " +
         cursor.measure.attribute("number").value();
}

std::string ScoreReader::Where(const Cursor& cursor, pugi::xml_node node, uint16_t staff) const {
  return tree_.Where(node) + ": " + layout_.DescribeStaff(staff) + " measure " +
         cursor.measure.attribute("number").value();
}

// For errors found after the walk, when there is no cursor: the measure number comes from the
// layout instead.
std::string ScoreReader::Where(pugi::xml_node node, uint16_t staff, uint16_t measure) const {
  return tree_.Where(node) + ": " + layout_.DescribeStaff(staff) + " measure " +
         layout_.MeasureNumber(measure);
}

}  // namespace hostprogram
