#include "hostprogram/document/StreamedBuild.h"

#include <utility>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/ScoreDocument.h"
#include "hostprogram/json/JsonScoreReader.h"

namespace hostprogram {

// The document is built on the side and takes the place of the given one
// only once the whole file is read and checked; any problem sends the file
// the long way, which reads it again and names the problem.
std::optional<Score> StreamedBuild::Read(std::string_view bytes, sim::Document& document) {
  sim::Document built = document;
  StreamedBuild build(built);
  try {
    Score score = JsonScoreReader::Read(
        bytes, [&](const Score& read, const Score::Staff& staff, const Score::Cell& cell) {
          build.Take(read, staff, cell);
        });
    ScoreCheck::Check(score);
    if (!build.Finish(score)) return std::nullopt;
    document = std::move(built);
    return score;
  } catch (const ProgramError&) {
    return std::nullopt;
  } catch (const OutOfOrder&) {
    return std::nullopt;
  }
}

StreamedBuild::Measures StreamedBuild::MeasuresOf(const Score& score) {
  return {score.measureCount, score.layerCount, score.keys};
}

// The measures are built at the first cell, a staff at its first; the
// staves before it are read whole by then.
void StreamedBuild::Take(const Score& score, const Score::Staff& staff, const Score::Cell& cell) {
  if (!measures_) {
    measures_ = MeasuresOf(score);
    ScoreDocument::BuildMeasures(score, document_);
    keys_.emplace(document_);
  }
  const size_t index = score.staves.size();
  if (staves_.size() <= index) {
    AddStaves(score, index);
    AddStaff(staff);
    seen_ = {};
  }
  ScoreCheck::CheckCell(score, staff, cell, seen_);
  ScoreDocument::BuildCell(staff.number, cell, document_, *keys_, names_);
}

void StreamedBuild::AddStaves(const Score& score, size_t count) {
  while (staves_.size() < count) AddStaff(score.staves[staves_.size()]);
}

// A staff without its number yet, or with the number of a staff before it,
// is left to the long way.
void StreamedBuild::AddStaff(const Score::Staff& staff) {
  if (staff.number == 0 || document_.HasStaff(staff.number)) throw OutOfOrder{};
  ScoreDocument::BuildStaff(staff, document_);
  staves_.push_back(staff);
}

bool StreamedBuild::Finish(const Score& score) {
  if (measures_ && *measures_ != MeasuresOf(score)) return false;
  for (size_t i = 0; i < staves_.size(); ++i) {
    if (!(staves_[i] == score.staves[i])) return false;
  }
  if (!measures_) ScoreDocument::BuildMeasures(score, document_);
  AddStaves(score, score.staves.size());
  ScoreDocument::BuildLayers(score, document_);
  return true;
}

}  // namespace hostprogram
