/*
 * Presents a MusicXML score to the rest of the program in terms of staves, measures and names,
 * mostly by asking the MusicXmlScore it owns. Staves are numbered through all parts, so staff n of
 * a part is firstStaff + n - 1, and several methods convert between the two. The document holds
 * concert pitch, while the file and the names shown to a user may be at written pitch. Notices,
 * pictures and names are worked out on each call, and those that depend on edits take the document
 * as an argument.
 */
#include "hostprogram/run/MusicXmlOpenedScore.h"

#include <algorithm>

#include "hostprogram/common/ListText.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/engraving/NoteMarks.h"
#include "hostprogram/engraving/VerovioPictures.h"
#include "hostprogram/musicxml/ClefName.h"
#include "hostprogram/musicxml/MeasureExcerpt.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/run/Passage.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

// "1 Flutes (P1)", "3 Piano:2 (P2)": the staff's number, its part's name
// with ":n" for staff n of a part of several, and the part's id; the id
// alone where the part has no other name ("4 P3").
std::string LabelOf(const ScoreLayout::Part& part, uint16_t n) {
  // A name equal to the id counts as no name, so that the label does not show the id twice.
  const bool named = !part.name.empty() && part.name != part.id;
  // For a part P2 "Piano" of two staves whose first staff is 3, n = 2 gives "4 Piano:2 (P2)".
  std::string label = std::to_string(part.firstStaff + n - 1) + " " + (named ? part.name : part.id);
  if (part.staffCount > 1) label += ":" + std::to_string(n);
  return named ? label + " (" + part.id + ")" : label;
}

}  // namespace

MusicXmlOpenedScore::MusicXmlOpenedScore(ScoreFile file, sim::Document& document)
    : score_(std::make_unique<MusicXmlScore>(std::move(file), document)) {}

MusicXmlOpenedScore::MusicXmlOpenedScore(const std::string& path, sim::Document& document)
    : MusicXmlOpenedScore(ScoreFile::Read(path), document) {}

std::vector<OpenedScore::StaffName> MusicXmlOpenedScore::Staves() const {
  std::vector<StaffName> staves;
  for (const auto& part : score_->Layout().Parts()) {
    for (uint16_t n = 1; n <= part.staffCount; ++n) {
      const auto staff = static_cast<uint16_t>(part.firstStaff + n - 1);
      // Shown in lists without a staff suffix; n and the staff count go along separately.
      const std::string shown = part.name.empty() ? part.id : part.name;
      const std::string suffix = ":" + std::to_string(n);
      StaffName name{staff,          LabelOf(part, n), {std::to_string(staff), part.id + suffix},
                     shown,          part.id,          n,
                     part.staffCount};
      if (!part.name.empty()) name.names.push_back(part.name + suffix);
      // The bare id or name is accepted only for a part of one staff, as it would not tell which
      // staff of several is meant. Groups offers those bare names for all the part's staves
      // together.
      if (part.staffCount == 1) {
        name.names.push_back(part.id);
        if (!part.name.empty()) name.names.push_back(part.name);
      }
      staves.push_back(std::move(name));
    }
  }
  return staves;
}

std::string MusicXmlOpenedScore::StaffRemark(uint16_t staff) const {
  // Percussion is tested first, so such a staff gets this remark even where a transposition is
  // described for it.
  if (score_->Percussion().count(staff)) return "percussion, left out";
  return score_->Transpositions().Describe(staff, score_->Layout()).empty() ? "" : "concert pitch";
}

// The part groups, then the parts of several staves by name and id.
std::vector<OpenedScore::StaffGroup> MusicXmlOpenedScore::Groups() const {
  std::vector<StaffGroup> groups;
  for (const auto& group : score_->Layout().Groups()) {
    groups.push_back({"part group", {group.name}, group.staves});
  }
  for (const auto& part : score_->Layout().Parts()) {
    // A part of one staff needs no group, since Staves already lists its id and name for that
    // staff.
    if (part.staffCount == 1) continue;
    StaffGroup group{"part", {}, {}};
    // The id is added below in any case, so a name equal to it would be listed twice.
    if (!part.name.empty() && part.name != part.id) group.names.push_back(part.name);
    group.names.push_back(part.id);
    for (uint16_t n = 0; n < part.staffCount; ++n) {
      group.staves.push_back(static_cast<uint16_t>(part.firstStaff + n));
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

OpenedScore::StaffFacts MusicXmlOpenedScore::FactsOf(uint16_t staff) const {
  const ScoreLayout::Part& part = score_->Layout().PartOfStaff(staff);
  // The way back from a score-wide number to one within the part: staff 4 of a part that starts at
  // staff 3 has n = 2.
  const auto n = static_cast<uint16_t>(staff - part.firstStaff + 1);
  std::string name = part.name;
  if (part.staffCount > 1) name += ":" + std::to_string(n);
  return {part.id, name, score_->Transpositions().Describe(staff, score_->Layout()),
          ClefName::FirstOf(part.element, n)};
}

std::vector<std::string> MusicXmlOpenedScore::Notices() const { return NoticesIn(false); }

std::vector<std::string> MusicXmlOpenedScore::BriefNotices() const { return NoticesIn(true); }

// Each notice is one line; the brief one leaves out what it means for the
// commands and cuts a long list of measures.
std::vector<std::string> MusicXmlOpenedScore::NoticesIn(bool brief) const {
  // The order is fixed: kinds of content left out, then transposing staves, then voices left out.
  std::vector<std::string> notices;
  for (const auto kind : score_->LeftOut()) {
    notices.push_back(std::string("left out ") + LeftOutName(kind) +
                      (brief ? ""
                             : ": the commands do not see them, and they stay as they are in "
                               "the file"));
  }
  for (const auto& [staves, written] : Transposing()) {
    const std::string verb = staves.size() == 1 ? " transposes (" : " transpose (";
    notices.push_back(ListText::Join(staves) + verb + written + ")" +
                      (brief ? ""
                             : ": the commands and the grids take it at concert pitch, and "
                               "its changed notes are written back at its written pitch"));
  }
  for (const auto& voice : score_->LeftOutVoices()) {
    // The full notice lists every measure, so its limit is the length of the list itself.
    const size_t most = brief ? ListText::kMostShown : voice.measures.size();
    notices.push_back("left out voice " + voice.voice + " of " + StaffLabel(voice.staff) +
                      (voice.measures.size() == 1 ? " in measure " : " in measures ") +
                      ListText::Join(voice.measures, most) +
                      (brief ? ""
                             : ", a voice beyond the host's layers: the commands do not see "
                               "it, and it stays as it is in the file"));
  }
  return notices;
}

// The staves of a part that are written alike share one notice.
std::vector<std::pair<std::vector<std::string>, std::string>> MusicXmlOpenedScore::Transposing()
    const {
  std::vector<std::pair<std::vector<std::string>, std::string>> transposing;
  // Staves count from 1, so 0 matches no part. A part is told by its first staff's number.
  uint16_t partOfLast = 0;
  for (uint16_t staff = 1; staff <= score_->Layout().StaffCount(); ++staff) {
    const std::string written = score_->Transpositions().Describe(staff, score_->Layout());
    // Skipping leaves partOfLast alone, so a staff at concert pitch between two alike staves of
    // one part does not split their notice.
    if (written.empty()) continue;
    const uint16_t part = score_->Layout().PartOfStaff(staff).firstStaff;
    // Staves of different parts stay apart even when they transpose alike, because each part gets
    // its own notice.
    if (!transposing.empty() && part == partOfLast && transposing.back().second == written) {
      transposing.back().first.push_back(StaffLabel(staff));
    } else {
      transposing.push_back({{StaffLabel(staff)}, written});
    }
    partOfLast = part;
  }
  return transposing;
}

int32_t MusicXmlOpenedScore::DocumentPosition(int32_t position) const {
  // The mark for the end of a measure is not a position, so it must pass through without being
  // converted.
  if (position == Passage::kMeasureEnd) return position;
  const int64_t converted = score_->Units().FromHostUnits(position);
  // The cap is applied in 64 bits, before narrowing. A position too large for the document's units
  // thus becomes the end of the measure and does not wrap round.
  return static_cast<int32_t>(std::min<int64_t>(converted, Passage::kMeasureEnd));
}

int64_t MusicXmlOpenedScore::UserLength(int64_t length) const {
  // Multiplying first keeps fractions of a quarter: with 4 units to the quarter, a length of 6
  // gives one and a half times kHostPerQuarter, where dividing first would give just one.
  return length * DurationUnits::kHostPerQuarter / score_->Units().PerQuarter();
}

void MusicXmlOpenedScore::CheckPictures(const std::string& prefix) const {
  try {
    VerovioPictures::CheckAvailable();
  } catch (const ProgramError& error) {
    throw error.Within(prefix);
  }
}

std::vector<std::string> MusicXmlOpenedScore::SavePictures(const sim::Document& document,
                                                           const std::string& prefix) const {
  const auto [first, last] = score_->ChangedMeasures(document);
  // A first measure of 0 means that nothing changed, so no pictures are made and the list is
  // empty.
  if (first == 0) return {};
  std::vector<std::string> written;
  try {
    // Both excerpts span the same measures, one from the file's own text and one from the edited
    // text, so that their notes can be compared.
    const auto marks = NoteMarks::Between(
        MeasureExcerpt::Of(score_->File().Text(), first, last),
        MeasureExcerpt::Of(score_->EditedText(document), first, last), kChangedColour);
    // The pairs point into marks, which must live until the loop ends. A prefix "out" gives
    // out-before.svg, out-before.png, out-after.svg and out-after.png, in that order.
    for (const auto& [name, text] :
         {std::pair{"-before", &marks.before.text}, {"-after", &marks.after.text}}) {
      VerovioPictures::Render(*text, prefix + name + ".svg", prefix + name + ".png");
      written.push_back(prefix + name + ".svg");
      written.push_back(prefix + name + ".png");
    }
  } catch (const ProgramError& error) {
    // A failure in either picture ends the call, and the list of names written so far is lost with
    // it.
    throw error.Within(prefix);
  }
  return written;
}

void MusicXmlOpenedScore::CheckOutputPath(const std::string& path) const {
  if (!ScoreFile::IsMusicXmlPath(path)) {
    throw ProgramError(path,
                       "a MusicXML score is written to a name ending in .musicxml, .xml or .mxl");
  }
}

std::vector<std::string> MusicXmlOpenedScore::AddedSigns(const sim::Document& document) const {
  std::vector<std::string> places;
  for (const auto& sign : score_->AddedSigns(document)) {
    places.push_back(StaffLabel(sign.staff) + " measure " + MeasureLabel(sign.measure) + ": " +
                     sign.pitch);
  }
  return places;
}

void MusicXmlOpenedScore::Save(const sim::Document& document, const std::string& path) const {
  score_->Save(document, path);
}

OpenedScore::FileKind MusicXmlOpenedScore::Kind() const {
  // The kind follows the file that was opened: a compressed score is offered again as .mxl, a
  // plain one as .musicxml.
  if (score_->File().IsCompressed()) {
    return {"musicxml", "application/vnd.recordare.musicxml", ".mxl"};
  }
  return {"musicxml", "application/vnd.recordare.musicxml+xml", ".musicxml"};
}

std::string MusicXmlOpenedScore::Written(const sim::Document& document) const {
  // The name is made up for the call. Its extension comes from Kind, which keeps it in step with
  // the media type reported there.
  return score_->OutputBytes(document, "score" + Kind().extension);
}

std::string MusicXmlOpenedScore::EngravingText(const sim::Document& document) const {
  return score_->EditedText(document);
}

bool MusicXmlOpenedScore::Transposes(uint16_t staff, uint16_t measure) const {
  // Asked for by measure as well as staff, so the answer can differ within one staff. Either
  // number being nonzero is enough, since a change of letter need not change the sound.
  const Transposition transposition = score_->Transpositions().At(staff, measure);
  return transposition.steps != 0 || transposition.semitones != 0;
}

// A note name tells its letter, alteration and octave whatever the key, so
// that it is read and written under C major.
std::vector<std::string> MusicXmlOpenedScore::WrittenNames(
    uint16_t staff, uint16_t measure, const std::vector<std::string>& concert) const {
  if (!Transposes(staff, measure)) return concert;
  using sim::PitchSpelling;
  const Transposition transposition = score_->Transpositions().At(staff, measure);
  std::vector<std::string> written;
  for (const auto& name : concert) {
    // Each name goes from the held form to a written pitch, is transposed, and goes back to the
    // held form to be named. For a B flat clarinet, concert Bb3 comes out as C4.
    const auto pitch = PitchSpelling::ToWritten(PitchSpelling::FromName(name, 0), 0);
    const auto words = PitchSpelling::HeldFromWritten(transposition.ToWritten(pitch), 0);
    // The conversion back may give no value; the note then keeps its concert name, so the result
    // has as many names as were passed in.
    written.push_back(words ? PitchSpelling::ToName(*words, 0) : name);
  }
  return written;
}

}  // namespace hostprogram
