/*
 * Keeps a JSON score's model beside the document, split so that the document alone holds the
 * entries. Opening moves the entries into the document, and saving, writing and engraving read
 * them back through DocumentCells. The model kept here supplies the rest, such as staff names and
 * the measure count. Its cells are therefore empty, and code that needs a whole score must go
 * through WithEntriesOf.
 */
#include "hostprogram/run/JsonOpenedScore.h"

#include <algorithm>
#include <cctype>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/DocumentCells.h"
#include "hostprogram/document/ScoreDocument.h"
#include "hostprogram/document/StreamedBuild.h"
#include "hostprogram/json/JsonScoreFile.h"

#ifdef ZT_WITH_MUSICXML
#include "hostprogram/engraving/ScoreEngraving.h"
#endif

namespace hostprogram {

// The entries are the document's from here on: they are read back from it
// when the score is written, and the score's copy of them goes.
JsonOpenedScore::JsonOpenedScore(Score score, sim::Document& document) : score_(std::move(score)) {
  // The build has to come first, as it reads the cells that the next line drops.
  ScoreDocument::Build(score_, document);
  // Swapping with an empty temporary gives the memory back, which clear() need not do.
  for (auto& staff : score_.staves) std::vector<Score::Cell>().swap(staff.cells);
}

// The long way reads the same bytes as the quick way.
std::unique_ptr<JsonOpenedScore> JsonOpenedScore::FromBytes(const std::string& name,
                                                            const std::string& bytes,
                                                            sim::Document& document) {
  if (auto score = StreamedBuild::Read(bytes, document)) {
    // This constructor is private, out of make_unique's reach. It does not build, because the
    // quick read has already filled the document.
    return std::unique_ptr<JsonOpenedScore>(new JsonOpenedScore(std::move(*score)));
  }
  Score score = JsonScoreFile::FromBytes(bytes, name);
  try {
    return std::make_unique<JsonOpenedScore>(std::move(score), document);
  } catch (const ProgramError& error) {
    // Errors from the build do not know the file, so its name is put in front here; the reader
    // above was given the name itself.
    throw error.Within(name);
  }
}

std::vector<OpenedScore::StaffName> JsonOpenedScore::Staves() const {
  std::vector<StaffName> staves;
  for (const auto& staff : score_.staves) {
    const std::string number = std::to_string(staff.number);
    // A staff can be asked for by its number and, if it has one, by its name. An unnamed staff 3
    // is shown as "Staff 3".
    StaffName name{staff.number,
                   staff.Label(),
                   {number},
                   staff.name.empty() ? "Staff " + number : staff.name,
                   number};
    if (!staff.name.empty()) name.names.push_back(staff.name);
    staves.push_back(std::move(name));
  }
  return staves;
}

OpenedScore::StaffFacts JsonOpenedScore::FactsOf(uint16_t staff) const {
  const Score::Staff* found = score_.FindStaff(staff);
  return {"", found == nullptr ? "" : found->name, "", ""};
}

uint16_t JsonOpenedScore::FindMeasure(const std::string& label) const {
  // Five digits at most keep std::stol from overflowing. An empty label, "12a" and "123456" all
  // become 0, which means not found.
  const bool digits =
      !label.empty() && label.size() <= 5 &&
      std::all_of(label.begin(), label.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  const long number = digits ? std::stol(label) : 0;
  // The measure count bounds the number before it is narrowed, so 70000 gives 0 and does not wrap
  // round to a real measure.
  return number >= 1 && number <= score_.measureCount ? static_cast<uint16_t>(number) : 0;
}

void JsonOpenedScore::CheckOutputPath(const std::string& path) const {
  if (!JsonScoreFile::IsJsonPath(path)) {
    throw ProgramError(path, std::string("a JSON score is written to a name ending in ") +
                                 JsonScoreFile::kExtension);
  }
}

void JsonOpenedScore::Save(const sim::Document& document, const std::string& path) const {
  DocumentCells cells(document);
  JsonScoreFile::Save(score_, cells, path);
}

OpenedScore::FileKind JsonOpenedScore::Kind() const {
  return {"json", "application/json; charset=utf-8", JsonScoreFile::kExtension};
}

std::string JsonOpenedScore::Written(const sim::Document& document) const {
  DocumentCells cells(document);
  std::string bytes;
  // The writer hands over its output in pieces, which are gathered here into one string.
  JsonScoreWriter::Write(score_, cells, [&bytes](std::string_view piece) { bytes += piece; });
  return bytes;
}

std::string JsonOpenedScore::EngravingText(const sim::Document& document) const {
#ifdef ZT_WITH_MUSICXML
  return ScoreEngraving::Of(WithEntriesOf(document));
#else
  (void)document;
  // Without ZT_WITH_MUSICXML the build has no ScoreEngraving, so asking for a text to engrave is
  // an error.
  throw ProgramError("engraving", "this build does not engrave scores");
#endif
}

Score JsonOpenedScore::WithEntriesOf(const sim::Document& document) const {
  // The entries go into a copy, so the score kept here stays without them.
  Score score = score_;
  DocumentCells cells(document);
  for (auto& staff : score.staves) staff.cells = cells.All(staff.number);
  return score;
}

}  // namespace hostprogram
