/*
 * Fills the host's document from a score and reads its entries back into a score. Both directions
 * choose the key for note names through SpellingKey, which asks the document itself, so keys and
 * staff settings must be in the document before entries are added. Layers count from 1 in the
 * score and from 0 in the document, and every crossing shifts them by one. A bad note name is
 * reported by DocumentEntry and gets its staff, measure, layer and entry number on the way out
 * through BuildEntries.
 */
#include "hostprogram/program/ScoreDocument.h"

#include <algorithm>
#include <stdexcept>

#include "host/HostAbi.h"
#include "hostprogram/ProgramError.h"
#include "simhost/PitchSpelling.h"

namespace hostprogram {

namespace {

sim::Document::StaffSettings SettingsOf(const Score::Settings& settings) {
  return {settings.ignoreKey, settings.independentKeys};
}

std::string EntryPlace(uint16_t staff, const Score::Cell& cell, size_t index) {
  return "staff " + std::to_string(staff) + ", measure " + std::to_string(cell.measure) +
         ", layer " + std::to_string(cell.layer) + ", entry " + std::to_string(index + 1);
}

// Note ids count from 1 within their entry: the first note, index 0, gets id 1.
sim::Note NoteOf(sim::PitchSpelling::Words words, size_t index) {
  const auto id = static_cast<int16_t>(index + 1);
  return sim::Note::InUse(words.pitchWord1, words.pitchWord2, id);
}

}  // namespace

void ScoreDocument::Build(const Score& score, sim::Document& document) {
  for (const auto& staff : score.staves) document.AddStaff(staff.number);
  document.SetMeasureCount(score.measureCount);
  BuildKeys(score, document);
  document.SetMaxLayers(static_cast<int16_t>(score.layerCount));
  for (const uint16_t layer : score.hiddenLayers) {
    document.SetLayerShown(static_cast<uint16_t>(layer - 1), false);
  }
  for (const auto& staff : score.staves) BuildStaff(staff, document);
  // A second pass over the staves, after all keys and settings are in, because spelling an entry
  // reads them from the document.
  for (const auto& staff : score.staves) BuildEntries(staff, document);
}

Score ScoreDocument::Capture(const sim::Document& document, const std::vector<uint16_t>& staves) {
  Score score;
  // Staves are added first, in the order asked for, so one without entries still appears in the
  // result, with no cells.
  for (const uint16_t number : staves) {
    Score::Staff staff;
    staff.number = number;
    score.staves.push_back(staff);
  }
  for (const auto& [address, entries] : document.AllEntries()) {
    Score::Staff* staff = score.FindStaff(address.staff);
    // The document holds entries for all its staves; those of staves not asked for are passed
    // over.
    if (staff == nullptr) continue;
    Score::Cell cell{address.measure, static_cast<uint16_t>(address.layer + 1), {}};
    for (const auto& entry : entries) cell.entries.push_back(EntryOf(document, address, entry));
    staff->cells.push_back(std::move(cell));
  }
  return score;
}

// The position matters as well as the measure, because staff settings can change partway through a
// measure: two entries of one cell may be spelled under different keys.
uint16_t ScoreDocument::SpellingKey(const sim::Document& document, uint16_t staff, uint16_t measure,
                                    int32_t position) {
  if ((document.StaffFlagsAt(staff, measure, position) & hostabi::kStaffIgnoresKey) != 0) return 0;
  return document.KeyInEffect(staff, measure);
}

void ScoreDocument::BuildKeys(const Score& score, sim::Document& document) {
  // Sorted in a copy, so the score may list its key changes in any order and stays untouched.
  auto changes = score.keys;
  std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.measure < b.measure; });
  uint16_t key = 0;
  auto next = changes.begin();
  // The key carries forward until the next change. With changes at measures 3 and 5, measures 1
  // and 2 get key 0, measures 3 and 4 the first change's key, and measure 5 onward the second's.
  // The counter is wider than a measure number, so it cannot wrap at 65535.
  for (uint32_t m = 1; m <= score.measureCount; ++m) {
    for (; next != changes.end() && next->measure <= m; ++next) key = next->keyCode;
    document.SetKey(static_cast<uint16_t>(m), key);
  }
}

void ScoreDocument::BuildStaff(const Score::Staff& staff, sim::Document& document) {
  document.SetStaffSettings(staff.number, SettingsOf(staff.settings));
  for (const auto& change : staff.settingChanges) {
    document.ChangeStaffSettings(staff.number, change.measure, change.position,
                                 SettingsOf(change.settings));
  }
  for (const auto& key : staff.cellKeys) document.SetCellKey(staff.number, key.measure, key.keyCode);
}

void ScoreDocument::BuildEntries(const Score::Staff& staff, sim::Document& document) {
  for (const auto& cell : staff.cells) {
    const sim::CellAddress address{staff.number, cell.measure,
                                   static_cast<uint16_t>(cell.layer - 1)};
    for (size_t i = 0; i < cell.entries.size(); ++i) {
      const Score::Entry& given = cell.entries[i];
      const uint16_t key = SpellingKey(document, staff.number, cell.measure, given.position);
      try {
        document.AddEntry(address, DocumentEntry(given, key));
      } catch (const ProgramError& error) {
        // DocumentEntry knows the name but not where the entry stands, so the place is added here.
        throw error.Within(EntryPlace(staff.number, cell, i));
      }
    }
  }
}

sim::Entry ScoreDocument::DocumentEntry(const Score::Entry& given, uint16_t key) {
  sim::Entry entry;
  entry.duration = given.duration;
  entry.measurePosition = given.position;
  // A rest gets no flags and, having no names, no notes; its duration and position are still kept.
  entry.entryFlags = given.IsRest() ? 0 : hostabi::kEntryIsNote;
  for (const auto& name : given.notes) {
    try {
      // The notes added so far give the index, so a chord's notes are numbered 1, 2, 3 in the
      // order of their names.
      entry.notes.push_back(NoteOf(sim::PitchSpelling::FromName(name, key), entry.notes.size()));
    } catch (const std::invalid_argument&) {
      throw ProgramError("", "\"" + name +
                                 "\" is not a pitch name (a letter A-G, accidentals #, x or b, "
                                 "and an octave, such as F#4 or Bb3)");
    }
  }
  return entry;
}

Score::Entry ScoreDocument::EntryOf(const sim::Document& document, const sim::CellAddress& cell,
                                    const sim::Entry& entry) {
  Score::Entry given;
  given.duration = entry.duration;
  given.position = entry.measurePosition;
  // The same key choice as in BuildEntries, so pitch words turn back into names under the key they
  // were spelled with.
  const uint16_t key = SpellingKey(document, cell.staff, cell.measure, entry.measurePosition);
  for (const auto& note : entry.notes) {
    given.notes.push_back(sim::PitchSpelling::ToName({note.pitchWord1, note.pitchWord2}, key));
  }
  return given;
}

}  // namespace hostprogram
