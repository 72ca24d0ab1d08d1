/*
 * Carries a score into a document and cells back out, converting as it goes: layers count from 1
 * in the score and from 0 in the document, and notes are names on one side and pitch words on the
 * other. Build sets up measures, layers and staves before it makes the SpellingKeys, which copy
 * the keys and staff settings they read and would miss later changes. Both directions take the key
 * at the entry's own position, so a name comes back as it was given. DocumentCells does the walk
 * for Capture and CellsOf.
 */
#include "hostprogram/document/ScoreDocument.h"

#include <algorithm>

#include "host/HostAbi.h"
#include "hostprogram/common/ProgramError.h"
#include "hostprogram/document/CellSpelling.h"
#include "hostprogram/document/DocumentCells.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

sim::Document::StaffSettings SettingsOf(const Score::Settings& settings) {
  return {settings.ignoreKey, settings.independentKeys};
}

// The index counts from 0 and the message from 1; the cell's layer already counts from 1.
std::string EntryPlace(uint16_t staff, const Score::Cell& cell, size_t index) {
  return "staff " + std::to_string(staff) + ", measure " + std::to_string(cell.measure) +
         ", layer " + std::to_string(cell.layer) + ", entry " + std::to_string(index + 1);
}

// Note ids run from 1 within their entry, so the second note of a chord gets id 2.
sim::Note NoteOf(sim::PitchSpelling::Words words, size_t index) {
  const auto id = static_cast<int16_t>(index + 1);
  return sim::Note::InUse(words.pitchWord1, words.pitchWord2, id);
}

}  // namespace

void ScoreDocument::Build(const Score& score, sim::Document& document) {
  BuildMeasures(score, document);
  BuildLayers(score, document);
  for (const auto& staff : score.staves) BuildStaff(staff, document);
  SpellingKeys keys(document);
  // One table serves all the staves, so a short name spelled in one staff can be found again in
  // the next under the same key.
  SpelledNames names;
  for (const auto& staff : score.staves) {
    for (const auto& cell : staff.cells) BuildCell(staff.number, cell, document, keys, names);
  }
}

void ScoreDocument::BuildMeasures(const Score& score, sim::Document& document) {
  document.SetMeasureCount(score.measureCount);
  BuildKeys(score, document);
}

void ScoreDocument::BuildStaff(const Score::Staff& staff, sim::Document& document) {
  document.AddStaff(staff.number);
  BuildSettings(staff, document);
}

void ScoreDocument::BuildLayers(const Score& score, sim::Document& document) {
  document.SetMaxLayers(static_cast<int16_t>(score.layerCount));
  for (const uint16_t layer : score.hiddenLayers) {
    document.SetLayerShown(static_cast<uint16_t>(layer - 1), false);
  }
}

void ScoreDocument::BuildCell(uint16_t staff, const Score::Cell& cell, sim::Document& document,
                              SpellingKeys& keys, SpelledNames& names) {
  // An empty cell stores nothing, so it does not come back as a cell with no entries.
  if (cell.entries.empty()) return;
  const sim::CellAddress address{staff, cell.measure, static_cast<uint16_t>(cell.layer - 1)};
  const CellSpelling spelling = keys.Of(staff, cell.measure);
  std::vector<sim::Entry> entries;
  entries.reserve(cell.entries.size());
  for (size_t i = 0; i < cell.entries.size(); ++i) {
    const Score::Entry& given = cell.entries[i];
    try {
      // The key is asked for at each entry, as a settings change can fall inside the measure:
      // where a staff ignores keys from position 2048 on, an F#4 at 1024 is spelled under the
      // measure's key and one at 2048 under none.
      DocumentEntry(given, spelling.KeyAt(given.position), names, entries.emplace_back());
    } catch (const ProgramError& error) {
      // NoteName does not know where a name stands, so its error gets the place here.
      throw error.Within(EntryPlace(staff, cell, i));
    }
  }
  // Reached once all the entries are spelled, so a refused name stores nothing of its own cell.
  // Cells built before it stay in the document, which is then partly filled.
  document.StoreEntries(address, std::move(entries));
}

Score ScoreDocument::Capture(const sim::Document& document, const std::vector<uint16_t>& staves) {
  Score score;
  DocumentCells cells(document);
  for (const uint16_t number : staves) {
    Score::Staff staff;
    staff.number = number;
    staff.cells = cells.All(number);
    score.staves.push_back(std::move(staff));
  }
  return score;
}

std::vector<Score::Cell> ScoreDocument::CellsOf(const sim::Document& document, uint16_t staff) {
  return DocumentCells(document).All(staff);
}

// The cell may still hold an earlier one, so its measure, layer and entries are all set anew.
void ScoreDocument::CellOf(const CellsByStaff::Cell& of, const CellSpelling& spelling,
                           Score::Cell& cell) {
  cell.measure = of.address.measure;
  cell.layer = static_cast<uint16_t>(of.address.layer + 1);
  const auto& entries = *of.entries;
  cell.entries.resize(entries.size());
  for (size_t e = 0; e < entries.size(); ++e) EntryOf(spelling, entries[e], cell.entries[e]);
}

void ScoreDocument::BuildKeys(const Score& score, sim::Document& document) {
  // The score is const and may list its changes out of order, so a copy is sorted.
  auto changes = score.keys;
  std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.measure < b.measure; });
  uint16_t key = 0;
  auto next = changes.begin();
  // The counter is wider than a measure number: with 65535 measures a 16-bit one would wrap to 0
  // and the loop would not end.
  for (uint32_t m = 1; m <= score.measureCount; ++m) {
    // With G major at 1 and F major at 3, measures 1 and 2 get G major and measure 3 F major.
    // Changes beyond the last measure are not reached.
    for (; next != changes.end() && next->measure <= m; ++next) key = next->keyCode;
    document.SetKey(static_cast<uint16_t>(m), key);
  }
}

void ScoreDocument::BuildSettings(const Score::Staff& staff, sim::Document& document) {
  document.SetStaffSettings(staff.number, SettingsOf(staff.settings));
  for (const auto& change : staff.settingChanges) {
    document.ChangeStaffSettings(staff.number, change.measure, change.position,
                                 SettingsOf(change.settings));
  }
  for (const auto& key : staff.cellKeys) {
    document.SetCellKey(staff.number, key.measure, key.keyCode);
  }
}

void ScoreDocument::DocumentEntry(const Score::Entry& given, uint16_t key, SpelledNames& names,
                                  sim::Entry& entry) {
  entry.duration = given.duration;
  entry.measurePosition = given.position;
  entry.entryFlags = given.IsRest() ? 0 : hostabi::kEntryIsNote;
  entry.notes.reserve(given.notes.size());
  for (const auto& name : given.notes) {
    // The size is read before the note is added, so it is the new note's index; this needs the
    // entry to come in without notes.
    entry.notes.push_back(NoteOf(names.Read(name, key), entry.notes.size()));
  }
}

void ScoreDocument::EntryOf(const CellSpelling& spelling, const sim::Entry& entry,
                            Score::Entry& given) {
  given.duration = entry.duration;
  given.position = entry.measurePosition;
  const uint16_t key = spelling.KeyAt(entry.measurePosition);
  given.notes.resize(entry.notes.size());
  for (size_t i = 0; i < entry.notes.size(); ++i) {
    const sim::Note& note = entry.notes[i];
    // AppendName adds to the string, so a name left from earlier use has to go first.
    given.notes[i].clear();
    sim::PitchSpelling::AppendName(given.notes[i], {note.pitchWord1, note.pitchWord2}, key);
  }
}

}  // namespace hostprogram
