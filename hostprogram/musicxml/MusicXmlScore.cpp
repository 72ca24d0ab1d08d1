/*
 * Loading runs in stages: the file's text is parsed into a tree, a layout is made from the tree,
 * and the reader fills the document while keeping a record of each chord with the entry it had
 * then. Later calls compare those records with the document they are given. Whatever concerns the
 * edit goes through Edit, which keeps its last result. EditAfresh rewrites the changed chords on a
 * second tree of the same text, places the signs of the touched measures, and splices the edits
 * into that text. Notes of the two trees are matched by their offset, which is the same in both.
 */
#include "hostprogram/musicxml/MusicXmlScore.h"

#include <algorithm>
#include <set>

#include "hostprogram/common/ProgramError.h"
#include "hostprogram/common/WholeFile.h"
#include "hostprogram/musicxml/ChordRewriter.h"
#include "hostprogram/musicxml/NoteContent.h"
#include "hostprogram/musicxml/NoteEditor.h"
#include "hostprogram/musicxml/NoteEdits.h"
#include "hostprogram/musicxml/NoteLinks.h"
#include "hostprogram/musicxml/Splice.h"

namespace hostprogram {

namespace {

// The lengths are compared too, so a chord that gained or lost a note differs. Order and ids count
// as well: a note replaced by one of the same pitch under another id is a change.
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

// The parameter is moved from at once, so the stages read file_. Each stage needs the one before
// it, and the members are declared in the same order, so that the reader is destroyed before the
// layout and the tree.
MusicXmlScore::MusicXmlScore(ScoreFile file, sim::Document& document) : file_(std::move(file)) {
  tree_ = std::make_unique<ScoreTree>(file_.Text(), file_.TextName());
  layout_ = std::make_unique<ScoreLayout>(*tree_);
  reader_ = std::make_unique<ScoreReader>(*tree_, *layout_);
  reader_->Read(document);
}

std::vector<const ChordRecord*> MusicXmlScore::ChangedChords(const sim::Document& document) const {
  std::vector<const ChordRecord*> changed;
  for (const auto& [number, chord] : reader_->Chords()) {
    const sim::Entry* now = EntryNow(document, chord);
    // An entry number that its cell no longer holds is passed over, so callers may dereference
    // EntryNow for every chord returned here.
    if (now != nullptr && !SameNotes(chord.entry, *now)) changed.push_back(&chord);
  }
  return changed;
}

std::pair<uint16_t, uint16_t> MusicXmlScore::ChangedMeasures(const sim::Document& document) const {
  std::pair<uint16_t, uint16_t> range{0, 0};
  for (const ChordRecord* chord : ChangedChords(document)) {
    const uint16_t measure = chord->cell.measure;
    // Measure 0 means that none has been seen yet. Changed chords in measures 7, 3 and 5 give {7,
    // 7}, then {3, 7}, and 5 leaves that as it is.
    if (range.first == 0 || measure < range.first) range.first = measure;
    range.second = std::max(range.second, measure);
  }
  return range;
}

std::string MusicXmlScore::EditedText(const sim::Document& document) const {
  // This call has to come first, since it fills lastEdit_. An empty key there means that no chord
  // changed, and then edited.text is empty and must not be returned.
  const Edited& edited = Edit(document);
  return lastEdit_->first.empty() ? file_.Text() : edited.text;
}

std::vector<MusicXmlScore::AddedSign> MusicXmlScore::AddedSigns(
    const sim::Document& document) const {
  return Edit(document).addedSigns;
}

std::vector<pugi::xml_node> MusicXmlScore::TouchedNotes(const sim::Document& document) const {
  const auto& touched = Edit(document).touched;
  std::vector<pugi::xml_node> notes;
  for (auto found : tree_->Root().select_nodes("//note")) {
    // The offsets were noted on the tree that EditAfresh parsed and dropped. They find the same
    // notes here, and the nodes returned belong to tree_, which lives as long as the score.
    if (touched.count(found.node().offset_debug())) notes.push_back(found.node());
  }
  return notes;
}

// The edit is worked out once for the entries the changed chords now hold:
// the added signs, the written text and the notes that writing touched all
// come from one edit.
const MusicXmlScore::Edited& MusicXmlScore::Edit(const sim::Document& document) const {
  const auto changed = ChangedChords(document);
  EditKey key;
  for (const ChordRecord* chord : changed) key.emplace_back(chord, *EntryNow(document, *chord));
  if (!lastEdit_ || lastEdit_->first != key) {
    // Cleared before the work starts: if EditAfresh throws, no result for other entries is left
    // behind, and the next call tries again. A reference returned earlier ends here.
    lastEdit_.reset();
    Edited edited = changed.empty() ? Edited{} : EditAfresh(document, changed);
    lastEdit_.emplace(std::move(key), std::move(edited));
  }
  return lastEdit_->second;
}

MusicXmlScore::Edited MusicXmlScore::EditAfresh(
    const sim::Document& document, const std::vector<const ChordRecord*>& changed) const {
  const ScoreTree fresh(file_.Text(), tree_->FileName());
  NoteEdits edits(fresh.Text(), fresh.Root());
  NoteLinks links(fresh.Root());
  Edited result;
  // The measures whose signs are placed again: those of the changed chords,
  // and those of notes whose ties went.
  std::map<std::pair<uint16_t, uint16_t>, std::vector<WrittenNote>> touched;
  for (const ChordRecord* chord : changed) {
    const auto [staff, measure] = std::pair(chord->cell.staff, chord->cell.measure);
    try {
      ChordRecord editable = *chord;
      // The copy is pointed at the notes of the fresh tree, so the rewriter leaves the reader's
      // record and tree_ as they were.
      for (auto& note : editable.notes) note = edits.Counterpart(note);
      const auto rewrite = ChordRewriter(edits, links, SpellingAt(staff, measure, document))
                               .Rewrite(editable, *EntryNow(document, *chord));
      // The lookup makes the place even when no note was written, as when a chord became a rest.
      // Its measure still needs its signs placed, since a later note may have relied on the sign
      // of a note now gone.
      auto& written = touched[{staff, measure}];
      for (auto note : rewrite.written) written.push_back({note, chord->entry.measurePosition});
      for (auto partner : rewrite.partners) {
        // Only the place is made: the partner was not written anew, but losing its tie can change
        // how it reads, perhaps in another measure.
        touched[PlaceOf(partner)];
        result.touched.insert(partner.offset_debug());
      }
    } catch (const ProgramError& error) {
      throw error.Within(tree_->Where(chord->notes.front()) + ": " + layout_->DescribeStaff(staff) +
                         " measure " + layout_->MeasureNumber(measure));
    }
  }
  // Signs wait until all chords are rewritten. Two changed chords in one measure are thus judged
  // together, and a tie cut from another measure is already gone.
  for (const auto& [place, written] : touched) {
    const auto [staff, measure] = place;
    try {
      PlaceSigns(staff, measure, written, edits, document, result);
    } catch (const ProgramError& error) {
      throw error.Within(layout_->DescribeStaff(staff) + " measure " +
                         layout_->MeasureNumber(measure));
    }
  }
  result.text = ApplySplices(fresh.Text(), edits.Splices());
  return result;
}

MeasureSpelling MusicXmlScore::SpellingAt(uint16_t staff, uint16_t measure,
                                          const sim::Document& document) const {
  return MeasureSpelling(document.KeyInEffect(staff, measure),
                         reader_->Transpositions().At(staff, measure));
}

// The staff and measure of a note of a tree parsed from the file's text: those
// of the note of the file at its place in the text.
std::pair<uint16_t, uint16_t> MusicXmlScore::PlaceOf(pugi::xml_node note) const {
  for (const auto& [place, placed] : reader_->Placed()) {
    for (const PlacedNote& p : placed) {
      // Offsets are compared because the note comes from another tree, where the node itself would
      // never be equal.
      if (p.note.offset_debug() == note.offset_debug()) return place;
    }
  }
  return {0, 0};
}

std::string MusicXmlScore::OutputBytes(const sim::Document& document,
                                       const std::filesystem::path& output) const {
  const bool changed = !ChangedChords(document).empty();
  // The input bytes serve only when the container stays the same as well. An unchanged compressed
  // score saved under an uncompressed name is built anew from its text.
  if (!changed && ScoreFile::IsCompressedPath(output) == file_.IsCompressed()) {
    return file_.Bytes();
  }
  return file_.BytesFor(changed ? EditedText(document) : file_.Text(), output);
}

void MusicXmlScore::Save(const sim::Document& document, const std::filesystem::path& output) const {
  // The bytes are complete before Write is called, so a pitch that cannot be written throws while
  // the output is still untouched.
  WholeFile::Write(output.string(), OutputBytes(document, output));
}

const sim::Entry* MusicXmlScore::EntryNow(const sim::Document& document,
                                          const ChordRecord& chord) const {
  for (const auto& entry : document.Entries(chord.cell)) {
    if (entry.entryNumber == chord.entry.entryNumber) return &entry;
  }
  return nullptr;
}

// Places the signs of one staff and measure after the rewriting: every note
// written anew reads as its pitch, every other note as it read before (see
// AccidentalRule). A sign given to a note that the command did not write is
// named in the edit's added signs.
void MusicXmlScore::PlaceSigns(uint16_t staff, uint16_t measure,
                               const std::vector<WrittenNote>& written, NoteEdits& edits,
                               const sim::Document& document, Edited& edited) const {
  const MeasureSpelling spelling = SpellingAt(staff, measure, document);
  const int fifths = spelling.WrittenKeyFifths();
  std::vector<AccidentalRule::Note> before;
  const auto placed = reader_->Placed().find({staff, measure});
  const std::vector<PlacedNote> none;
  const auto& file = placed == reader_->Placed().end() ? none : placed->second;
  // Notes that the command removed are included, since their signs shaped how the others read. The
  // readings in readBefore keep the indexes of file.
  for (const PlacedNote& p : file) before.push_back(RuleNote(p.position, p.graceOrder, p.note));
  const auto readBefore = AccidentalRule::Read(before, fifths);
  std::set<pugi::xml_node> anew;
  for (const auto& w : written) anew.insert(w.note);
  std::vector<AccidentalRule::Note> after;
  std::vector<AccidentalRule::Expectation> expected;
  std::vector<pugi::xml_node> nodes;
  for (size_t i = 0; i < file.size(); ++i) {
    const auto note = edits.Counterpart(file[i].note);
    // Notes written anew are skipped here because they are added below with another expectation. A
    // note without a pitch, such as a rest, can take no sign.
    if (edits.IsRemoved(note) || anew.count(note) || !note.child("pitch")) continue;
    after.push_back(RuleNote(file[i].position, file[i].graceOrder, note));
    expected.push_back({false, readBefore[i]});
    nodes.push_back(note);
  }
  // A written note has no earlier reading to keep, hence nullopt. The lists after, expected and
  // nodes grow together, so one index serves all three.
  for (const auto& w : written) {
    after.push_back(RuleNote(w.position, AccidentalRule::kMainNote, w.note));
    expected.push_back({true, std::nullopt});
    nodes.push_back(w.note);
  }
  for (size_t i : AccidentalRule::PlaceSigns(after, fifths, expected)) {
    NoteEditor(nodes[i]).SetAccidental(MeasureSpelling::SignName(after[i].alteration));
    edits.Changed(nodes[i]);
    // Signs on the command's own notes go unreported. If an F#4 bearing the sign becomes G4, a
    // later F#4 that relied on it gets its own sign and is reported as "F#4".
    if (!expected[i].written) {
      edited.touched.insert(nodes[i].offset_debug());
      edited.addedSigns.push_back({staff, measure, PitchText(after[i])});
    }
  }
}

AccidentalRule::Note MusicXmlScore::RuleNote(int32_t position, int graceOrder,
                                             pugi::xml_node note) {
  const auto pitch = note.child("pitch");
  AccidentalRule::Note rule;
  rule.position = position;
  rule.graceOrder = graceOrder;
  // Without a step, child_value gives an empty text and the letter is the null character. A
  // missing octave counts as 4 and a missing alter as 0.
  rule.letter = pitch.child_value("step")[0];
  rule.octave = pitch.child("octave").text().as_int(4);
  rule.alteration = pitch.child("alter").text().as_int(0);
  rule.sign = NoteContent::SignOf(note);
  rule.tiedOver = NoteContent::EndsATie(note);
  return rule;
}

// "F#4", as the grids name written pitches.
std::string MusicXmlScore::PitchText(const AccidentalRule::Note& note) {
  // Written in key 0 and named in key 0, the pitch keeps its spelling: letter F, alteration 1 and
  // octave 4 give "F#4".
  const sim::PitchSpelling::Written written{note.letter, note.alteration, note.octave};
  return sim::PitchSpelling::ToName(sim::PitchSpelling::FromWritten(written, 0), 0);
}

}  // namespace hostprogram
