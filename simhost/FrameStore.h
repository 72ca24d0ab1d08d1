// The entry frames the simulated host hands out, and the accounts tests read:
// frames outstanding, violations, and every save with the frame's bytes.
//
// With its accounts on (as tests run it), a freed frame is poisoned and kept
// until Clear, so its address is never handed out again and a later write to
// it can be found (Audit), and every save keeps the frame's bytes. With them
// off (as a notation program runs, for timing) a freed frame's memory goes
// back at once and a save is only counted. Saving or freeing a pointer that
// is not a frame handed out and not yet given back is recorded as a violation
// and otherwise ignored; with the accounts on, a second free is told apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "simhost/CellAddress.h"
#include "simhost/Document.h"
#include "simhost/FaultPlan.h"
#include "simhost/FrameImage.h"

namespace sim {

// Frame allocation, save checking and accounts.
class FrameStore {
 public:
  static constexpr uint8_t kPoison = 0xDD;

  // One save call on a frame that was handed out.
  struct SaveRecord {
    uint32_t frame = 0;  // serial number of the frame, from 1
    CellAddress cell;
    bool accepted = false;
    std::vector<uint8_t> bytes;  // the whole frame as it was passed
  };

  // A new frame of the cell's entries (of its first limit entries, when
  // given), misstating what misstatement says (when given); the store owns
  // it until Free.
  void* Load(const Document& document, CellAddress cell, const FrameImage::Header& header,
             std::optional<size_t> limit = std::nullopt,
             const FrameImage::Misstatement* misstatement = nullptr);

  // Checks the frame and stores its entries into the document: 1, or 0 after
  // a violation or a planned failure.
  int16_t Save(void* frame, Document& document, FaultPlan& faults);

  void Free(void* frame);

  // On by default; switch only with no frame outstanding.
  void SetAccounts(bool on) { accounts_ = on; }

  // Frames the store holds: every one handed out since Clear with the
  // accounts on, only those outstanding with them off.
  size_t HandedOut() const { return frames_.size(); }
  size_t Outstanding() const;
  // Saves accepted since Clear, whether or not the accounts keep them.
  size_t AcceptedSaves() const { return acceptedSaves_; }
  const std::vector<std::string>& Violations() const { return violations_; }
  // Looks for writes to freed frames (each reported once); returns all
  // violations so far.
  const std::vector<std::string>& Audit();
  const std::vector<SaveRecord>& Saves() const { return saves_; }
  int SaveCount(CellAddress cell) const;
  int AcceptedSaveCount(CellAddress cell) const;
  void AddViolation(std::string text) { violations_.push_back(std::move(text)); }
  void Clear();

 private:
  struct Frame {
    uint32_t serial = 0;
    CellAddress cell;
    size_t entryCount = 0;
    size_t size = 0;
    // One allocation: the frame's bytes as handed out, then the block handed
    // out, last, so that a write past the block's end still runs off the
    // allocation, where a memory checker sees it.
    std::unique_ptr<uint8_t[]> bytes;
    const uint8_t* Original() const { return bytes.get(); }
    uint8_t* Block() const { return bytes.get() + size; }
    bool freed = false;
    bool writeAfterFreeReported = false;
    // Its header hides its entries: a save must leave it as handed out.
    bool entriesHidden = false;
  };

  void* HandOut(CellAddress cell, const FrameImage::Header& header,
                const std::vector<Entry>& entries, const FrameImage::Misstatement* misstatement);
  static std::vector<std::string> Problems(const Frame& frame);
  Frame* Find(const void* frame);
  static std::string Name(const Frame& frame);
  static bool Poisoned(const uint8_t* block, size_t size);

  // The frames' records come from a pool of the store's own: the hundreds
  // of frames of a layer, freed at once, go back to it for the next layer's
  // frames rather than to the general heap, which would sort through them
  // all again at its next large request.
  std::pmr::unsynchronized_pool_resource framePool_;
  std::pmr::unordered_map<const void*, Frame> frames_{&framePool_};
  std::vector<std::string> violations_;
  std::vector<SaveRecord> saves_;
  uint32_t nextSerial_ = 1;
  size_t acceptedSaves_ = 0;
  bool accounts_ = true;
};

}  // namespace sim
