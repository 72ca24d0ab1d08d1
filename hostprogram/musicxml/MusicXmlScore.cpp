/*
 * Opens a score by parsing its text, laying out its staves and reading its chords into the
 * document, then writes edits back as splices into the original text. What changed is not tracked
 * as it happens: it is found by comparing the document with the chord records the reader kept.
 * Each changed measure gets one spelling, from which its chords are rewritten. The score itself is
 * not altered by this, so output can be asked for repeatedly and follows the document as it then
 * stands.
 */
#include "hostprogram/musicxml/MusicXmlScore.h"

#include <algorithm>
#include <set>

#include "hostprogram/ProgramError.h"
#include "hostprogram/common/WholeFile.h"
#include "hostprogram/musicxml/ChordRewriter.h"
#include "hostprogram/musicxml/Splice.h"

namespace hostprogram {

namespace {

// Notes are compared in order, and differing counts make the lists unequal. Flags are left out, so
// a change to them alone does not make a chord changed.
bool SameNotes(const sim::Entry& before, const sim::Entry& now) {
  return std::equal(before.notes.begin(), before.notes.end(), now.notes.begin(), now.notes.end(),
                    [](const sim::Note& a, const sim::Note& b) {
                      return a.noteId == b.noteId && a.pitchWord1 == b.pitchWord1 &&
                             a.pitchWord2 == b.pitchWord2;
                    });
}

}  // namespace

MusicXmlScore::MusicXmlScore(const std::filesystem::path& path, sim::Document& document)
    : MusicXmlScore(ScoreFile::Read(path), document) {}

MusicXmlScore::MusicXmlScore(ScoreFile file, sim::Document& document) : file_(std::move(file)) {
  // Each step takes those before it, so tree, layout and reader must be built in this order.
  tree_ = std::make_unique<ScoreTree>(file_.Text(), file_.TextName());
  layout_ = std::make_unique<ScoreLayout>(*tree_);
  reader_ = std::make_unique<ScoreReader>(*tree_, *layout_);
  reader_->Read(document);
}

std::vector<const ChordRecord*> MusicXmlScore::ChangedChords(const sim::Document& document) const {
  std::vector<const ChordRecord*> changed;
  for (const auto& [number, chord] : reader_->Chords()) {
    const sim::Entry* now = EntryNow(document, chord);
    // Only a chord whose entry is still found is listed. EditedText and SpellingOf rely on this
    // when they use EntryNow without a null test, so they must be given the same document.
    if (now != nullptr && !SameNotes(chord.entry, *now)) changed.push_back(&chord);
  }
  return changed;
}

std::pair<uint16_t, uint16_t> MusicXmlScore::ChangedMeasures(const sim::Document& document) const {
  std::pair<uint16_t, uint16_t> range{0, 0};
  for (const ChordRecord* chord : ChangedChords(document)) {
    const uint16_t measure = chord->cell.measure;
    // A first of 0 means that no measure was taken yet. Chords in measures 5, 3 and 7 give {5, 5},
    // {3, 5} and then {3, 7}.
    if (range.first == 0 || measure < range.first) range.first = measure;
    range.second = std::max(range.second, measure);
  }
  return range;
}

std::string MusicXmlScore::EditedText(const sim::Document& document) const {
  const auto changed = ChangedChords(document);
  if (changed.empty()) return file_.Text();
  const ScoreTree fresh(file_.Text(), tree_->FileName());
  // The offset of a node in the text links the two trees: both come from the same text, so a note
  // has the same offset in each.
  std::map<ptrdiff_t, pugi::xml_node> notes;
  for (auto found : fresh.Root().select_nodes("//note")) {
    notes[found.node().offset_debug()] = found.node();
  }
  // Chords are grouped because an accidental depends on the whole measure: the spelling must know
  // all its changed chords before the first is rewritten.
  std::map<std::pair<uint16_t, uint16_t>, std::vector<const ChordRecord*>> byMeasure;
  for (const ChordRecord* chord : changed) {
    byMeasure[{chord->cell.staff, chord->cell.measure}].push_back(chord);
  }
  std::vector<Splice> splices;
  for (const auto& [place, chords] : byMeasure) {
    const auto [staff, measure] = place;
    try {
      const MeasureSpelling spelling = SpellingOf(staff, measure, chords, document);
      for (const ChordRecord* chord : chords) {
        ChordRecord editable = *chord;
        // The record's nodes belong to the tree as read; the copy is pointed at the fresh tree, so
        // that the rewriter works on that one.
        for (auto& note : editable.notes) note = notes.at(note.offset_debug());
        auto edits =
            ChordRewriter(fresh.Text(), spelling).Rewrite(editable, *EntryNow(document, *chord));
        splices.insert(splices.end(), edits.begin(), edits.end());
      }
    } catch (const ProgramError& error) {
      // The place named is the first changed chord of the staff and measure, which need not be the
      // one that failed.
      throw error.Within(tree_->Where(chords.front()->notes.front()) + ": " +
                         layout_->DescribeStaff(staff) + " measure " +
                         layout_->MeasureNumber(measure));
    }
  }
  return ApplySplices(fresh.Text(), std::move(splices));
}

std::string MusicXmlScore::OutputBytes(const sim::Document& document,
                                       const std::filesystem::path& output) const {
  const bool changed = !ChangedChords(document).empty();
  // The input bytes serve only if the form stays the same too: an unchanged compressed score saved
  // as plain text still has to be converted.
  if (!changed && ScoreFile::IsCompressedPath(output) == file_.IsCompressed()) {
    return file_.Bytes();
  }
  return file_.BytesFor(changed ? EditedText(document) : file_.Text(), output);
}

void MusicXmlScore::Save(const sim::Document& document, const std::filesystem::path& output) const {
  WholeFile::Write(output.string(), OutputBytes(document, output));
}

const sim::Entry* MusicXmlScore::EntryNow(const sim::Document& document,
                                          const ChordRecord& chord) const {
  for (const auto& entry : document.Entries(chord.cell)) {
    if (entry.entryNumber == chord.entry.entryNumber) return &entry;
  }
  return nullptr;
}

// The notes of the staff and measure as they are written now: the file's,
// but for the changed chords, which hold the document's notes.
MeasureSpelling MusicXmlScore::SpellingOf(uint16_t staff, uint16_t measure,
                                          const std::vector<const ChordRecord*>& changed,
                                          const sim::Document& document) const {
  MeasureSpelling spelling(document.KeyInEffect(staff, measure),
                           reader_->Transpositions().At(staff, measure));
  // The old notes of changed chords must not count, or a sharp that is being replaced would still
  // seem in effect for later notes.
  std::set<pugi::xml_node> rewritten;
  for (const ChordRecord* chord : changed) {
    rewritten.insert(chord->notes.begin(), chord->notes.end());
  }
  const auto placed = reader_->Placed().find({staff, measure});
  if (placed != reader_->Placed().end()) {
    for (const PlacedNote& note : placed->second) {
      if (!rewritten.count(note.note)) spelling.Add(note.position, note.grace, note.pitch);
    }
  }
  for (const ChordRecord* chord : changed) {
    // The chord being spelled is among these notes, but does not affect itself, as AccidentalFor
    // looks only at earlier positions and grace notes. WrittenPitch may throw here, which
    // EditedText catches to add the place.
    for (const auto& note : EntryNow(document, *chord)->notes) {
      spelling.Add(chord->entry.measurePosition, false, spelling.WrittenPitch(note));
    }
  }
  return spelling;
}

}  // namespace hostprogram
