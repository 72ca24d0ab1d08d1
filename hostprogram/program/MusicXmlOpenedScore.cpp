/*
 * Presents a MusicXML score, read together with the host's document, through the interface the
 * program uses for scores of different formats. Staff names, remarks and notices are put together
 * from the score's layout, transpositions and left-out lists, and positions and lengths are
 * converted between host units and the score's own. After a command the edited document is passed
 * back in: SavePictures draws the range of measures that changed, and Save has the score write
 * itself out with the document's changes.
 */
#include "hostprogram/program/MusicXmlOpenedScore.h"

#include <algorithm>

#include "hostprogram/ProgramError.h"
#include "hostprogram/engraving/NoteMarks.h"
#include "hostprogram/engraving/VerovioPictures.h"
#include "hostprogram/musicxml/MeasureExcerpt.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/program/Passage.h"

namespace hostprogram {

MusicXmlOpenedScore::MusicXmlOpenedScore(const std::string& path, sim::Document& document)
    : score_(std::make_unique<MusicXmlScore>(path, document)) {}

std::vector<OpenedScore::StaffName> MusicXmlOpenedScore::Staves() const {
  std::vector<StaffName> staves;
  for (const auto& part : score_->Layout().Parts()) {
    for (uint16_t n = 1; n <= part.staffCount; ++n) {
      // Staves are numbered through the whole score, n only within the part. For a part P1 named
      // Piano with firstStaff 3 and two staves, n = 2 gives staff 4, shown as "Piano:2" and found
      // by "4", "P1:2" or "Piano:2".
      const auto staff = static_cast<uint16_t>(part.firstStaff + n - 1);
      const std::string shown = part.name.empty() ? part.id : part.name;
      const std::string suffix = ":" + std::to_string(n);
      StaffName name{staff,
                     part.staffCount == 1 ? shown : shown + suffix,
                     {std::to_string(staff), part.id + suffix},
                     shown,
                     part.id,
                     n,
                     part.staffCount};
      if (!part.name.empty()) name.names.push_back(part.name + suffix);
      // The bare id and name are accepted only for a part with one staff; with more, they would
      // not say which staff is meant.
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
  // Percussion is tested first, so a percussion staff that also transposes gets only this remark.
  if (score_->Percussion().count(staff)) return "percussion, left out";
  return score_->Transpositions().Describe(staff, score_->Layout()).empty() ? "" : "concert pitch";
}

std::vector<std::string> MusicXmlOpenedScore::Notices() const {
  std::vector<std::string> notices;
  for (const auto kind : score_->LeftOut()) {
    notices.push_back(std::string("left out ") + LeftOutName(kind) +
                      ": the commands do not see them, and they stay as they are in the file");
  }
  for (uint16_t staff = 1; staff <= score_->Layout().StaffCount(); ++staff) {
    const std::string written = score_->Transpositions().Describe(staff, score_->Layout());
    if (written.empty()) continue;
    notices.push_back(score_->Layout().DescribeStaff(staff) + " transposes (" + written +
                      "): the commands and the grids take it at concert pitch, and its changed "
                      "notes are written back at its written pitch");
  }
  for (const auto& voice : score_->LeftOutVoices()) {
    std::string measures;
    // Joins the labels with commas, so measures 3 and 4 read "in measures 3, 4" and a single one
    // reads "in measure 3".
    for (const auto& measure : voice.measures) measures += (measures.empty() ? "" : ", ") + measure;
    notices.push_back("left out voice " + voice.voice + " of " +
                      score_->Layout().DescribeStaff(voice.staff) +
                      (voice.measures.size() == 1 ? " in measure " : " in measures ") + measures +
                      ", a voice beyond the host's layers: the commands do not see it, and it "
                      "stays as it is in the file");
  }
  return notices;
}

// Passage::kMeasureEnd is a marker, not a distance, so it passes through unscaled. A converted
// position beyond it is cut down to it while still 64 bits wide, which keeps the narrowing cast
// within range.
int32_t MusicXmlOpenedScore::DocumentPosition(int32_t position) const {
  if (position == Passage::kMeasureEnd) return position;
  const int64_t converted = score_->Units().FromHostUnits(position);
  return static_cast<int32_t>(std::min<int64_t>(converted, Passage::kMeasureEnd));
}

// The inverse scaling of DocumentPosition: a length of PerQuarter() document units comes out as
// exactly kHostPerQuarter. Multiplying before dividing keeps the fraction that dividing first
// would drop.
int64_t MusicXmlOpenedScore::UserLength(int64_t length) const {
  return length * DurationUnits::kHostPerQuarter / score_->Units().PerQuarter();
}

// Draws nothing. It lets a caller learn that pictures cannot be made before any are asked for,
// with the picture prefix added to the error.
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
  // A first measure of 0 means that nothing changed, as measures count from 1; no picture is drawn
  // and the list of files is empty.
  if (first == 0) return {};
  std::vector<std::string> written;
  try {
    // Both excerpts cover the same measures, one from the file's text and one from the text with
    // the document's edits, so the notes compared differ only by the edits.
    const auto marks = NoteMarks::Between(
        MeasureExcerpt::Of(score_->File().Text(), first, last),
        MeasureExcerpt::Of(score_->EditedText(document), first, last), kChangedColour);
    // With the prefix "out" this gives out-before.svg, out-before.png, out-after.svg and
    // out-after.png, in that order.
    for (const auto& [name, text] :
         {std::pair{"-before", &marks.before.text}, {"-after", &marks.after.text}}) {
      VerovioPictures::Render(*text, prefix + name + ".svg", prefix + name + ".png");
      written.push_back(prefix + name + ".svg");
      written.push_back(prefix + name + ".png");
    }
  } catch (const ProgramError& error) {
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
  return score_->AddedSigns(document);
}

void MusicXmlOpenedScore::Save(const sim::Document& document, const std::string& path) const {
  score_->Save(document, path);
}

}  // namespace hostprogram
