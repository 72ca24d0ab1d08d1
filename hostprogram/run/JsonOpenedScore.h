// A JSON score (or the built-in demo score) opened into the document: the
// score model is kept, so that writing it back changes only the entries, the
// one thing the module's commands change.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "hostprogram/model/Score.h"
#include "hostprogram/run/OpenedScore.h"

namespace hostprogram {

// The opened score of a JSON file.
class JsonOpenedScore : public OpenedScore {
 public:
  // Builds the score into an empty document; throws a ProgramError for a pitch
  // name that cannot be read.
  JsonOpenedScore(Score score, sim::Document& document);
  // The JSON score file that bytes hold, named name in messages, opened
  // into an empty document, read straight into it where it can be (see
  // StreamedBuild); throws a ProgramError whose message starts with name
  // for a file it cannot open.
  static std::unique_ptr<JsonOpenedScore> FromBytes(const std::string& name,
                                                    const std::string& bytes,
                                                    sim::Document& document);

  std::vector<StaffName> Staves() const override;
  uint16_t MeasureCount() const override { return score_.measureCount; }
  std::string MeasureLabel(uint16_t measure) const override { return std::to_string(measure); }
  uint16_t FindMeasure(const std::string& label) const override;
  std::optional<uint32_t> HostVersion() const override { return score_.hostVersion; }
  // A JSON staff has its name and nothing else that the list of staves
  // shows.
  StaffFacts FactsOf(uint16_t staff) const override;
  void CheckOutputPath(const std::string& path) const override;
  // Writes the score with the entries the document now holds, staff by
  // staff.
  void Save(const sim::Document& document, const std::string& path) const override;
  FileKind Kind() const override;
  std::string Written(const sim::Document& document) const override;
  std::string EngravingText(const sim::Document& document) const override;

  // The score with the entries the document now holds.
  Score WithEntriesOf(const sim::Document& document) const;

 private:
  // A score whose entries the document holds already.
  explicit JsonOpenedScore(Score score) : score_(std::move(score)) {}

  Score score_;
};

}  // namespace hostprogram
