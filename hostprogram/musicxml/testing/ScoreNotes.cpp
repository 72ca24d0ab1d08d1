/*
 * Turns the text of a partwise score into records of parts, measures and notes, with each note's
 * time and the notation it carries. The constructor walks parts, measures and their children in
 * document order, and that order carries meaning: a PartState hands divisions, keys and clefs on
 * from measure to measure, while a Cursor starts anew in each measure to track time.
 * ReadAttributes changes the state, ReadNote reads it and moves the cursor, and ReadMarks needs
 * neither. The records hold copies, so nothing points into the XML document once construction
 * ends, and ChangedFrom compares measures by their stored text.
 */
#include "hostprogram/musicxml/testing/ScoreNotes.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

namespace hostprogram {

namespace {

// The alteration each <accidental> value shows; values that show none of
// the twelve semitones' alterations (quarter tones, slashes) are not there.
std::optional<int> SignOf(const pugi::xml_node& accidental) {
  // A sign with print-object "no" is invisible to a reader, so it counts as no sign. Without that
  // attribute pugixml gives an empty string, and the sign counts.
  if (!accidental || std::strcmp(accidental.attribute("print-object").value(), "no") == 0) {
    return std::nullopt;
  }
  static const std::map<std::string, int> kSigns = {
      {"sharp", 1},        {"natural", 0},     {"flat", -1},         {"double-sharp", 2},
      {"sharp-sharp", 2},  {"flat-flat", -2},  {"natural-sharp", 1}, {"natural-flat", -1},
      {"triple-sharp", 3}, {"triple-flat", -3}};
  const auto sign = kSigns.find(accidental.text().as_string());
  if (sign == kSigns.end()) return std::nullopt;
  return sign->second;
}

// The child names are parameters because a pitch has step and octave where an unpitched note has
// display-step and display-octave. A missing alter or octave gives 0.
ScoreNotes::Pitch PitchOf(const pugi::xml_node& element, const char* step, const char* octave) {
  ScoreNotes::Pitch pitch;
  const std::string letter = element.child(step).text().as_string();
  // front() on an empty string is undefined, so a missing step becomes '?'.
  pitch.step = letter.empty() ? '?' : letter.front();
  pitch.alter = element.child("alter").text().as_int(0);
  pitch.octave = element.child(octave).text().as_int(0);
  return pitch;
}

bool HasType(const pugi::xml_node& element, const char* type) {
  return std::strcmp(element.attribute("type").value(), type) == 0;
}

std::string TextOf(const pugi::xml_node& element) {
  std::ostringstream text;
  element.print(text, "", pugi::format_raw);
  return text.str();
}

}  // namespace

std::string ScoreNotes::Pitch::Name() const {
  std::string name(1, step);
  // Flats are one 'b' per semitone, so -2 gives "bb". Sharps put the odd semitone first as '#' and
  // the rest in pairs as 'x': 1 gives "#", 2 gives "x", 3 gives "#x".
  if (alter < 0) name += std::string(static_cast<size_t>(-alter), 'b');
  if (alter % 2 != 0 && alter > 0) name += '#';
  if (alter > 0) name += std::string(static_cast<size_t>(alter / 2), 'x');
  return name + std::to_string(octave);
}

std::string ScoreNotes::Note::Describe() const {
  std::string what = rest        ? "rest"
                     : pitch     ? pitch->Name()
                     : unpitched ? "unpitched " + unpitched->Name()
                                 : "no pitch";
  return "note " + std::to_string(number) + " (" + what + ")";
}

int ScoreNotes::Keys::Of(int staff) const {
  const auto own = ofStaff.find(staff);
  return own == ofStaff.end() ? fifths : own->second;
}

ScoreNotes::ScoreNotes(const std::string& text) {
  pugi::xml_document document;
  const auto parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) throw std::runtime_error(std::string("no XML: ") + parsed.description());
  const auto root = document.document_element();
  if (std::strcmp(root.name(), "score-partwise") != 0) {
    throw std::runtime_error(std::string("no partwise score: its root is <") + root.name() + ">");
  }
  for (const auto& part : root.children("part")) {
    Part read{part.attribute("id").value(), {}};
    // Declared inside the loop so that one part's divisions, keys and clefs do not leak into the
    // next.
    PartState state;
    for (const auto& measure : part.children("measure")) {
      read.measures.push_back(ReadMeasure(measure, state));
    }
    parts_.push_back(std::move(read));
  }
}

const ScoreNotes::Part* ScoreNotes::PartWithId(const std::string& id) const {
  for (const auto& part : parts_) {
    if (part.id == id) return &part;
  }
  return nullptr;
}

std::set<std::pair<std::string, size_t>> ScoreNotes::ChangedFrom(const ScoreNotes& other) const {
  std::set<std::pair<std::string, size_t>> changed;
  for (const auto& part : parts_) {
    const auto* before = other.PartWithId(part.id);
    // Goes over this score's measures alone: a measure or part that only the other score has is
    // not in the result. The index starts at 0, unlike Note::number.
    for (size_t m = 0; m < part.measures.size(); ++m) {
      if (before == nullptr || m >= before->measures.size() ||
          before->measures[m].text != part.measures[m].text) {
        changed.insert({part.id, m});
      }
    }
  }
  return changed;
}

ScoreNotes::Measure ScoreNotes::ReadMeasure(const pugi::xml_node& measure, PartState& state) {
  Measure read{measure.attribute("number").value(), TextOf(measure), {}, {}};
  Cursor cursor;
  for (const auto& child : measure.children()) {
    const std::string name = child.name();
    // Uses the divisions in effect before this child: at 6 divisions a backup of 12 goes back two
    // quarters. A child without a duration gives zero.
    const Quarters length(child.child("duration").text().as_llong(0), state.divisions);
    if (name == "attributes") {
      ReadAttributes(child, state);
    } else if (name == "note") {
      read.notes.push_back(ReadNote(child, state, cursor));
      // Set after the push, so the size already counts this note and numbering starts at 1.
      read.notes.back().number = read.notes.size();
    } else if (name == "backup") {
      cursor.position = cursor.position - length;
    } else if (name == "forward") {
      cursor.position = cursor.position + length;
    }
  }
  // Copied after the last child, so a key change inside the measure shows here even for the notes
  // that stand before it.
  read.keys = state.keys;
  return read;
}

// A <key> without a number holds for every staff, a <clef> without one for
// the first.
void ScoreNotes::ReadAttributes(const pugi::xml_node& attributes, PartState& state) {
  if (const auto divisions = attributes.child("divisions")) {
    state.divisions = divisions.text().as_llong(1);
  }
  for (const auto& key : attributes.children("key")) {
    if (!key.child("fifths")) continue;
    const int fifths = key.child("fifths").text().as_int();
    if (key.attribute("number")) {
      state.keys.ofStaff[key.attribute("number").as_int()] = fifths;
    } else {
      // Replacing the whole object also drops the keys that single staves had, so a numbered key
      // stays in effect only if it comes after this one.
      state.keys = Keys{fifths, {}};
    }
  }
  for (const auto& clef : attributes.children("clef")) {
    // False is stored as well, so that a later ordinary clef ends percussion on its staff.
    state.percussion[clef.attribute("number").as_int(1)] =
        std::strcmp(clef.child_value("sign"), "percussion") == 0;
  }
}

ScoreNotes::Note ScoreNotes::ReadNote(const pugi::xml_node& element, const PartState& state,
                                      Cursor& cursor) {
  Note note;
  note.chord = element.child("chord");
  note.grace = element.child("grace");
  note.cue = element.child("cue");
  note.rest = element.child("rest");
  note.staff = element.child("staff").text().as_int(1);
  if (!note.grace) {
    note.duration = Quarters(element.child("duration").text().as_llong(0), state.divisions);
  }
  // A chord note takes the onset and grace order of the last note without a chord mark and leaves
  // the position alone. Otherwise a chord of three quarters would move the time on by three
  // quarters instead of one.
  if (note.chord) {
    note.onset = cursor.chordOnset;
    note.graceOrder = cursor.chordGraceOrder;
  } else {
    note.onset = cursor.position;
    // Grace notes share the onset of the main note they precede, so time cannot order them; they
    // count 0, 1, 2 through the measure instead.
    note.graceOrder = note.grace ? cursor.graces++ : AccidentalRule::kMainNote;
    cursor.chordOnset = note.onset;
    cursor.chordGraceOrder = note.graceOrder;
    cursor.position = cursor.position + note.duration;
  }
  if (const auto pitch = element.child("pitch")) note.pitch = PitchOf(pitch, "step", "octave");
  if (const auto unpitched = element.child("unpitched")) {
    note.unpitched = PitchOf(unpitched, "display-step", "display-octave");
  }
  note.sign = SignOf(element.child("accidental"));
  // A staff for which no clef was read counts as not percussion; at() would throw for it, hence
  // the check first.
  note.percussionClef = state.percussion.contains(note.staff) && state.percussion.at(note.staff);
  ReadMarks(element, note);
  return note;
}

// The note's rhythm, its ties and slurs, and the marks that belong to a
// chord as a whole.
void ScoreNotes::ReadMarks(const pugi::xml_node& element, Note& note) {
  note.type = element.child("type").text().as_string();
  for (auto dot = element.child("dot"); dot; dot = dot.next_sibling("dot")) ++note.dots;
  if (const auto modification = element.child("time-modification")) {
    // Three notes in the time of two give 2/3, the factor on the length that type and dots show. A
    // missing count is taken as 1.
    note.tupletRatio = Quarters(modification.child("normal-notes").text().as_llong(1),
                                modification.child("actual-notes").text().as_llong(1));
  }
  note.beam = element.child("beam");
  note.lyric = element.child("lyric");
  note.stem = element.child("stem");
  for (const auto& instrument : element.children("instrument")) {
    if (!instrument.attribute("id")) ++note.instrumentsWithoutId;
  }
  for (const auto& tie : element.children("tie")) {
    // A tie here and a tied under notations become separate spans, so a note with both has two
    // entries; a stop in either sets tiedOver.
    note.spans.push_back({"tie", tie.attribute("type").value(), ""});
    if (HasType(tie, "stop")) note.tiedOver = true;
  }
  for (const auto& notations : element.children("notations")) {
    for (const auto& tied : notations.children("tied")) {
      note.spans.push_back({"tied", tied.attribute("type").value(), ""});
      if (HasType(tied, "stop")) note.tiedOver = true;
    }
    for (const auto& slur : notations.children("slur")) {
      note.spans.push_back(
          {"slur", slur.attribute("type").value(), slur.attribute("number").as_string("1")});
    }
  }
}

}  // namespace hostprogram
