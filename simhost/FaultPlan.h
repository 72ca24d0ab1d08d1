// Failures and quirks a test plans for the simulated host: a frame load or
// save that returns failure although the document would allow it, a function
// the host does not export, an entity data load that reports another size
// than the record's, reloads that hand out fewer entries than the cell
// holds, and frames whose records misstate what they hold. A MIDI conversion
// can also be planned to answer one fixed key for every note under a key
// value.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/FrameImage.h"

namespace sim {

// The planned failures, each matched against every load or save in turn.
class FaultPlan {
 public:
  // Which calls fail: those of one cell (any cell when none), with one load
  // flag (any when none); nth counts the matching calls from 1, and 0 means
  // every matching call.
  struct Fault {
    std::optional<CellAddress> cell;
    std::optional<uint16_t> loadFlag;
    int nth = 0;
  };

  void FailLoad(Fault fault) { loads_.push_back({fault, 0}); }
  void FailSave(Fault fault) { saves_.push_back({fault, 0}); }

  // Counts the call against every planned fault; true when one says it fails.
  bool LoadFails(CellAddress cell, uint16_t loadFlag);
  bool SaveFails(CellAddress cell);

  // The host does not export the function named (such as "FX_NoteToMidi"):
  // looking it up by name finds nothing.
  void Lack(std::string function) { lacking_.insert(std::move(function)); }
  bool Lacks(const char* function) const { return lacking_.count(function) != 0; }

  // A successful entity data load reports this size instead of the record's.
  void ReportLoadSize(int32_t size) { reportedLoadSize_ = size; }
  std::optional<int32_t> ReportedLoadSize() const { return reportedLoadSize_; }

  // A reload (load flag 0) hands out a frame of at most the cell's first
  // entryCount entries.
  void ShortenReloads(size_t entryCount) { reloadLimit_ = entryCount; }
  std::optional<size_t> ReloadLimit(uint16_t loadFlag) const;

  // Every frame of the cell comes with a header that hides its entries. The
  // block still holds them, but the host, reading its own header, sees none
  // either: a save of such a frame must hand it back unchanged, and stores
  // nothing into the document.
  void HideEntries(CellAddress cell, FrameImage::HiddenEntries how) {
    misstatedFrames_[cell].hiddenEntries = how;
  }
  // In every frame of the cell, the entry at entryIndex states noteCount
  // notes over the note slots it fills.
  void MisstateNoteCount(CellAddress cell, size_t entryIndex, int16_t noteCount) {
    misstatedFrames_[cell].noteCounts[entryIndex] = noteCount;
  }
  // What the cell's frames misstate; null when nothing.
  const FrameImage::Misstatement* MisstatementOf(CellAddress cell) const;

  // Every MIDI conversion under keyValue answers midi, whatever the note.
  void AnswerMidiUnderKey(uint16_t keyValue, int16_t midi) { answeredMidi_[keyValue] = midi; }
  std::optional<int16_t> AnsweredMidi(uint16_t keyValue) const;

  void Clear();

 private:
  struct Planned {
    Fault fault;
    int seen;
  };

  static bool Hits(std::vector<Planned>& planned, CellAddress cell,
                   std::optional<uint16_t> loadFlag);

  std::vector<Planned> loads_;
  std::vector<Planned> saves_;
  std::set<std::string, std::less<>> lacking_;
  std::optional<int32_t> reportedLoadSize_;
  std::optional<size_t> reloadLimit_;
  std::map<CellAddress, FrameImage::Misstatement> misstatedFrames_;
  std::map<uint16_t, int16_t> answeredMidi_;
};

}  // namespace sim
