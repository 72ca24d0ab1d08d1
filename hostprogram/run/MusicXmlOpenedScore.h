// A MusicXML score opened for the host program.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hostprogram/musicxml/MusicXmlScore.h"
#include "hostprogram/run/OpenedScore.h"

namespace hostprogram {

// A MusicXML file (.musicxml, .xml, .mxl) opened into the document. Staves are
// named by their number in score order, by part id or part name with ":n"
// for staff n of the part ("P2:1", "Piano:2"), in a part of one staff by
// the part id or name alone, and together by the name of a part group
// ("Horns in F"); the program shows a staff as its number, name and part
// id ("3 Piano:2 (P2)"). Measures are named by the file's measure
// numbers. Positions given at 1024 to a quarter note are converted to the
// document's units. Transposing staves hold their concert pitches, which
// the grids show. Writing changes only the chords the commands changed.
// Pictures of the changed measures are engraved by Verovio, the notes a
// command added in colour after, those it took away before.
class MusicXmlOpenedScore : public OpenedScore {
 public:
  // The colour of the changed notes in pictures.
  static constexpr const char* kChangedColour = "#D62728";

  // Reads the score file into an empty document; throws a ProgramError whose
  // message names the file and the place.
  MusicXmlOpenedScore(ScoreFile file, sim::Document& document);
  // The same for the file at path.
  MusicXmlOpenedScore(const std::string& path, sim::Document& document);

  const MusicXmlScore& Score() const { return *score_; }

  std::vector<StaffName> Staves() const override;
  uint16_t MeasureCount() const override { return score_->Layout().MeasureCount(); }
  std::string MeasureLabel(uint16_t measure) const override {
    return score_->Layout().MeasureNumber(measure);
  }
  uint16_t FindMeasure(const std::string& label) const override {
    return score_->Layout().MeasureOf(label);
  }
  std::optional<uint32_t> HostVersion() const override { return std::nullopt; }
  // "concert pitch" for a transposing staff.
  std::string StaffRemark(uint16_t staff) const override;
  std::vector<StaffGroup> Groups() const override;
  StaffFacts FactsOf(uint16_t staff) const override;
  std::vector<std::string> Notices() const override;
  std::vector<std::string> BriefNotices() const override;
  std::set<uint16_t> PercussionStaves() const override { return score_->Percussion(); }
  std::vector<std::string> AddedSigns(const sim::Document& document) const override;
  int32_t DocumentPosition(int32_t position) const override;
  int64_t UserLength(int64_t length) const override;
  void CheckPictures(const std::string& prefix) const override;
  std::vector<std::string> SavePictures(const sim::Document& document,
                                        const std::string& prefix) const override;
  void CheckOutputPath(const std::string& path) const override;
  void Save(const sim::Document& document, const std::string& path) const override;
  FileKind Kind() const override;
  std::string Written(const sim::Document& document) const override;
  std::string EngravingText(const sim::Document& document) const override;
  bool Transposes(uint16_t staff, uint16_t measure) const override;
  std::vector<std::string> WrittenNames(uint16_t staff, uint16_t measure,
                                        const std::vector<std::string>& concert) const override;

 private:
  std::vector<std::string> NoticesIn(bool brief) const;
  // The transposing staves, the labels of a part's staves that are written
  // alike together, and how they are written.
  std::vector<std::pair<std::vector<std::string>, std::string>> Transposing() const;

  std::unique_ptr<MusicXmlScore> score_;
};

}  // namespace hostprogram
