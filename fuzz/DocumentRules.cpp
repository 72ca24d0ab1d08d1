/*
 * Checks a freshly read document from the outside in: staves and measures against the score's
 * layout, then each cell's address, then the entries and their notes. Entry numbers are gathered
 * across the whole document, positions per cell and note ids per chord. The score's own count of
 * changed chords comes last.
 */
#include "fuzz/DocumentRules.h"

#include <set>

#include "fuzz/Violation.h"
#include "host/HostAbi.h"

void DocumentRules::Check(const sim::Document& document, const hostprogram::MusicXmlScore& score) {
  CheckStaves(document, score);
  std::set<uint32_t> numbers;
  for (const auto& [cell, entries] : document.AllEntries()) {
    Require(document.HasStaff(cell.staff), "an entry on a staff the document lacks");
    Require(cell.measure >= 1 && cell.measure <= document.MeasureCount(),
            "an entry in a measure the document lacks");
    Require(cell.layer < document.MaxLayers(), "an entry in a layer the host does not have");
    // Starts afresh for each cell. Equal positions pass, and a first entry before 0 already fails
    // here.
    int32_t position = 0;
    for (const auto& entry : entries) {
      Require(entry.measurePosition >= position, "a cell's entries out of position order");
      position = entry.measurePosition;
      // insert reports false for a number seen before, even in another cell.
      Require(numbers.insert(entry.entryNumber).second, "two entries with one entry number");
      CheckEntry(entry);
    }
  }
  Require(score.ChangedChords(document).empty(), "a score just read counts a chord as changed");
}

void DocumentRules::CheckStaves(const sim::Document& document,
                                const hostprogram::MusicXmlScore& score) {
  const auto& order = document.ScoreOrder();
  Require(order.size() == score.Layout().StaffCount(), "staves other than the layout's");
  // Three staves must read 1, 2, 3, so a gap or a swap fails although the count is right.
  for (size_t i = 0; i < order.size(); ++i) {
    Require(order[i] == i + 1, "staves not numbered 1 to N in score order");
  }
  Require(document.MeasureCount() == score.Layout().MeasureCount(),
          "measures other than the layout's");
}

void DocumentRules::CheckEntry(const sim::Entry& entry) {
  Require(entry.duration > 0, "an entry without a duration");
  Require(entry.measurePosition >= 0, "an entry before its measure's start");
  const bool isNote = (entry.entryFlags & hostabi::kEntryIsNote) != 0;
  // The two sides must differ: a note has the bit and a filled list, a rest neither.
  Require(isNote != entry.notes.empty(), "the note bit disagrees with the entry's notes");
  Require(entry.notes.size() <= hostabi::kMaxNotesPerEntry, "a chord of more than 12 notes");
  std::set<int16_t> ids;
  // Ids must be distinct and in range but may have gaps or come in any order.
  for (const auto& note : entry.notes) {
    Require(note.noteId >= 1 && note.noteId <= static_cast<int16_t>(hostabi::kMaxNotesPerEntry),
            "a note id outside 1 to 12");
    Require(ids.insert(note.noteId).second, "two notes of a chord with one id");
    // Rebuilds the note from its pitch words and id and compares the whole.
    Require(note == sim::Note::InUse(note.pitchWord1, note.pitchWord2, note.noteId),
            "a note without its in-use bit and id copy");
  }
}
