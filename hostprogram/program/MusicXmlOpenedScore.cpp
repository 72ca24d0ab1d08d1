#include "hostprogram/program/MusicXmlOpenedScore.h"

#include <algorithm>
#include <filesystem>

#include "hostprogram/ProgramError.h"
#include "hostprogram/musicxml/LilyPondPreview.h"
#include "hostprogram/musicxml/MeasureExcerpt.h"
#include "hostprogram/musicxml/ScoreFile.h"
#include "hostprogram/program/Passage.h"

namespace hostprogram {

MusicXmlOpenedScore::MusicXmlOpenedScore(const std::string& path, sim::Document& document)
    : path_(path), score_(std::make_unique<MusicXmlScore>(path, document)) {}

std::vector<OpenedScore::StaffName> MusicXmlOpenedScore::Staves() const {
  std::vector<StaffName> staves;
  for (const auto& part : score_->Layout().Parts()) {
    for (uint16_t n = 1; n <= part.staffCount; ++n) {
      const auto staff = static_cast<uint16_t>(part.firstStaff + n - 1);
      const std::string shown = part.name.empty() ? part.id : part.name;
      const std::string suffix = ":" + std::to_string(n);
      StaffName name{staff,
                     part.staffCount == 1 ? shown : shown + suffix,
                     {std::to_string(staff), part.id + suffix}};
      if (!part.name.empty()) name.names.push_back(part.name + suffix);
      if (part.staffCount == 1) {
        name.names.push_back(part.id);
        if (!part.name.empty()) name.names.push_back(part.name);
      }
      staves.push_back(std::move(name));
    }
  }
  return staves;
}

std::vector<std::string> MusicXmlOpenedScore::Notices() const {
  std::vector<std::string> notices;
  for (const auto kind : score_->LeftOut()) {
    notices.push_back(std::string("left out ") + LeftOutName(kind) +
                      ": the commands do not see them, and they stay as they are in the file");
  }
  return notices;
}

int32_t MusicXmlOpenedScore::DocumentPosition(int32_t position) const {
  if (position == Passage::kMeasureEnd) return position;
  const int64_t converted = score_->Units().FromHostUnits(position);
  return static_cast<int32_t>(std::min<int64_t>(converted, Passage::kMeasureEnd));
}

int64_t MusicXmlOpenedScore::UserLength(int64_t length) const {
  return length * DurationUnits::kHostPerQuarter / score_->Units().PerQuarter();
}

void MusicXmlOpenedScore::CheckPictures(const std::string& prefix) const {
  if (!LilyPondPreview::Available()) {
    throw ProgramError(prefix, "pictures need LilyPond's musicxml2ly and lilypond on the PATH");
  }
}

std::vector<std::string> MusicXmlOpenedScore::SavePictures(const sim::Document& document,
                                                           const std::string& prefix) const {
  const auto [first, last] = score_->ChangedMeasures(document);
  if (first == 0) return {};
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {prefix + "-before.png", score_->File().Text()},
      {prefix + "-after.png", score_->EditedText(document)}};
  std::vector<std::string> written;
  try {
    for (const auto& [path, text] : pictures) {
      LilyPondPreview::Render(MeasureExcerpt::Of(text, first, last), path);
      written.push_back(path);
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
  std::error_code error;
  if (std::filesystem::equivalent(path, path_, error)) {
    throw ProgramError(path, "this is the score that was read; write the result to another file");
  }
}

void MusicXmlOpenedScore::Save(const sim::Document& document, const std::string& path) const {
  score_->Save(document, path);
}

}  // namespace hostprogram
