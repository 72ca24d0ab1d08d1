#include "hostprogram/musicxml/MusicXmlScore.h"

#include <algorithm>

#include "hostprogram/common/WholeFile.h"
#include "hostprogram/musicxml/ChordRewriter.h"
#include "hostprogram/musicxml/MxlArchive.h"
#include "hostprogram/musicxml/ScoreReader.h"
#include "hostprogram/musicxml/Splice.h"

namespace hostprogram {

namespace {

bool SameNotes(const sim::Entry& before, const sim::Entry& now) {
  return std::equal(before.notes.begin(), before.notes.end(), now.notes.begin(), now.notes.end(),
                    [](const sim::Note& a, const sim::Note& b) {
                      return a.noteId == b.noteId && a.pitchWord1 == b.pitchWord1 &&
                             a.pitchWord2 == b.pitchWord2;
                    });
}

// The root file's name inside a new archive made from an uncompressed score.
std::string RootNameFor(const std::filesystem::path& output) {
  return output.stem().string() + ".musicxml";
}

}  // namespace

MusicXmlScore::MusicXmlScore(const std::filesystem::path& path, sim::Document& document)
    : file_(ScoreFile::Read(path)) {
  const std::string name =
      file_.IsCompressed() ? path.string() + ":" + file_.RootName() : path.string();
  tree_ = std::make_unique<ScoreTree>(file_.Text(), name);
  layout_ = std::make_unique<ScoreLayout>(*tree_);
  units_ = std::make_unique<DurationUnits>(*tree_);
  ScoreReader reader(*tree_, *layout_, *units_);
  reader.Read(document);
  chords_ = reader.Chords();
  leftOut_ = reader.LeftOut();
}

std::vector<const ChordRecord*> MusicXmlScore::ChangedChords(const sim::Document& document) const {
  std::vector<const ChordRecord*> changed;
  for (const auto& [number, chord] : chords_) {
    const sim::Entry* now = EntryNow(document, chord);
    if (now != nullptr && !SameNotes(chord.entry, *now)) changed.push_back(&chord);
  }
  return changed;
}

std::pair<uint16_t, uint16_t> MusicXmlScore::ChangedMeasures(const sim::Document& document) const {
  std::pair<uint16_t, uint16_t> range{0, 0};
  for (const ChordRecord* chord : ChangedChords(document)) {
    const uint16_t measure = chord->cell.measure;
    if (range.first == 0 || measure < range.first) range.first = measure;
    range.second = std::max(range.second, measure);
  }
  return range;
}

std::string MusicXmlScore::EditedText(const sim::Document& document) const {
  const auto changed = ChangedChords(document);
  if (changed.empty()) return file_.Text();
  const ScoreTree fresh(file_.Text(), tree_->FileName());
  std::map<ptrdiff_t, pugi::xml_node> notes;
  for (auto found : fresh.Root().select_nodes("//note")) {
    notes[found.node().offset_debug()] = found.node();
  }
  std::vector<Splice> splices;
  for (const ChordRecord* chord : changed) {
    ChordRecord editable = *chord;
    for (auto& note : editable.notes) note = notes.at(note.offset_debug());
    ChordRewriter rewriter(fresh.Text(),
                           document.KeyInEffect(chord->cell.staff, chord->cell.measure));
    auto edits = rewriter.Rewrite(editable, *EntryNow(document, *chord));
    splices.insert(splices.end(), edits.begin(), edits.end());
  }
  return ApplySplices(fresh.Text(), std::move(splices));
}

void MusicXmlScore::Save(const sim::Document& document, const std::filesystem::path& output) const {
  const bool compressed = ScoreFile::IsCompressedPath(output);
  const bool changed = !ChangedChords(document).empty();
  if (!changed && compressed == file_.IsCompressed()) {
    WholeFile::Write(output.string(), file_.Bytes());
    return;
  }
  const std::string text = changed ? EditedText(document) : file_.Text();
  if (!compressed) {
    WholeFile::Write(output.string(), text);
  } else if (file_.IsCompressed()) {
    WholeFile::Write(output.string(), [&](const std::filesystem::path& temporary) {
      MxlArchive::WriteReplacing(file_.Path(), temporary, file_.RootName(), text);
    });
  } else {
    WholeFile::Write(output.string(), [&](const std::filesystem::path& temporary) {
      MxlArchive::WriteNew(temporary, RootNameFor(output), text);
    });
  }
}

const sim::Entry* MusicXmlScore::EntryNow(const sim::Document& document,
                                          const ChordRecord& chord) const {
  for (const auto& entry : document.Entries(chord.cell)) {
    if (entry.entryNumber == chord.entry.entryNumber) return &entry;
  }
  return nullptr;
}

}  // namespace hostprogram
