/*
 * Keeps the frames handed out to the module, keyed by block address, and judges what comes back.
 * Loading builds a frame beside a pristine copy of itself; saving compares the two and, when
 * nothing is wrong, rewrites the cell's entries in the document. Freeing either releases the
 * memory or poisons it for a later audit, depending on the accounts switch. Misuse ends up as text
 * in one shared violation list instead of stopping the run.
 */
#include "simhost/FrameStore.h"

#include <algorithm>
#include <cstring>

#include "simhost/SaveCheck.h"

namespace sim {

// A limit of 2 on a cell of 5 entries copies the first two into a shorter frame; a limit at or
// above the cell's size changes nothing.
void* FrameStore::Load(const Document& document, CellAddress cell, const FrameImage::Header& header,
                       std::optional<size_t> limit, const FrameImage::Misstatement* misstatement) {
  const auto& all = document.Entries(cell);
  if (limit && *limit < all.size()) {
    return HandOut(cell, header, std::vector<Entry>(all.begin(), all.begin() + *limit),
                   misstatement);
  }
  return HandOut(cell, header, all, misstatement);
}

void* FrameStore::HandOut(CellAddress cell, const FrameImage::Header& header,
                          const std::vector<Entry>& entries,
                          const FrameImage::Misstatement* misstatement) {
  Frame frame;
  frame.serial = nextSerial_++;
  frame.cell = cell;
  frame.entryCount = entries.size();
  const size_t size = FrameImage::SizeFor(entries.size());
  frame.size = size;
  // The memory is left uninitialised because the build fills the whole second half and the copy
  // below then fills the first.
  frame.bytes = std::make_unique_for_overwrite<uint8_t[]>(2 * size);
  // The serial yields the seed, so repeating the same loads after Clear gives the same canary
  // values.
  FrameImage::Build(frame.Block(), header, entries, frame.serial * 0x01000193u, misstatement);
  frame.entriesHidden = misstatement != nullptr && misstatement->hiddenEntries.has_value();
  // Copied after any misstatement is in place, so that a planned oddity does not count as a change
  // made by the module.
  std::memcpy(frame.bytes.get(), frame.Block(), size);
  // Taken before the move below, which empties the local frame; the heap block itself stays where
  // it is, so the address remains good.
  void* address = frame.Block();
  frames_.emplace(address, std::move(frame));
  return address;
}

int16_t FrameStore::Save(void* address, Document& document, FaultPlan& faults) {
  Frame* frame = Find(address);
  if (frame == nullptr) {
    AddViolation(address == nullptr ? "save of a null frame"
                                    : "save of a pointer that was never handed out");
    return 0;
  }
  if (frame->freed) {
    AddViolation("save of " + Name(*frame) + " after it was freed");
    return 0;
  }
  const auto problems = Problems(*frame);
  for (const auto& problem : problems) AddViolation("save of " + Name(*frame) + ": " + problem);
  // A frame with problems never reaches the fault plan, so it does not use up a planned failure: a
  // fault on the second save means the second one without problems.
  const bool accepted = problems.empty() && !faults.SaveFails(frame->cell);
  // A frame with hidden entries can be accepted, but its entries must not reach the document.
  if (accepted && !frame->entriesHidden) {
    document.RewriteEntries(frame->cell, [&](std::vector<Entry>& entries) {
      FrameImage::ReadEntries(frame->Block(), frame->entryCount, entries);
    });
    ++acceptedSaves_;
  }
  if (accounts_) {
    const uint8_t* bytes = frame->Block();
    // Refused saves are recorded too, but those that returned early above are not.
    saves_.push_back(
        {frame->serial, frame->cell, accepted, std::vector<uint8_t>(bytes, bytes + frame->size)});
  }
  return accepted ? 1 : 0;
}

std::vector<std::string> FrameStore::Problems(const Frame& frame) {
  if (!frame.entriesHidden) {
    return SaveCheck(frame.Block(), frame.Original(), FrameImage::LayoutFor(frame.entryCount))
        .Problems();
  }
  // With the entries hidden, the rule is stricter than the usual check: not a single byte may
  // differ.
  if (std::memcmp(frame.Block(), frame.Original(), frame.size) == 0) return {};
  return {"a frame whose header hides its entries changed"};
}

void FrameStore::Free(void* address) {
  Frame* frame = Find(address);
  if (frame == nullptr) {
    AddViolation(address == nullptr ? "free of a null frame"
                                    : "free of a pointer that was never handed out");
    return;
  }
  if (frame->freed) {
    AddViolation("second free of " + Name(*frame));
    return;
  }
  // Without accounts the frame is forgotten at once, so a second free is reported as a pointer
  // never handed out.
  if (!accounts_) {
    frames_.erase(address);
    return;
  }
  frame->freed = true;
  std::memset(frame->Block(), kPoison, frame->size);
}

size_t FrameStore::Outstanding() const {
  return static_cast<size_t>(std::count_if(frames_.begin(), frames_.end(),
                                           [](const auto& item) { return !item.second.freed; }));
}

// Whether every byte of a freed frame still holds the poison, compared a
// block at a time.
bool FrameStore::Poisoned(const uint8_t* block, size_t size) {
  static const std::vector<uint8_t> poison(4096, kPoison);
  // A block of 10000 bytes is compared in pieces of 4096, 4096 and 1808.
  for (size_t at = 0; at < size; at += poison.size()) {
    const size_t length = std::min(poison.size(), size - at);
    if (std::memcmp(block + at, poison.data(), length) != 0) return false;
  }
  return true;
}

const std::vector<std::string>& FrameStore::Audit() {
  for (auto& [address, frame] : frames_) {
    // Frames still in use may be written freely, and a frame already reported is not reported
    // again.
    if (!frame.freed || frame.writeAfterFreeReported) continue;
    const bool intact = Poisoned(frame.Block(), frame.size);
    if (!intact) {
      frame.writeAfterFreeReported = true;
      AddViolation(Name(frame) + " was written after it was freed");
    }
  }
  return violations_;
}

int FrameStore::SaveCount(CellAddress cell) const {
  // Counts kept records, so the answer is 0 for saves made with the accounts off.
  return static_cast<int>(std::count_if(saves_.begin(), saves_.end(),
                                        [&](const SaveRecord& s) { return s.cell == cell; }));
}

int FrameStore::AcceptedSaveCount(CellAddress cell) const {
  return static_cast<int>(std::count_if(saves_.begin(), saves_.end(), [&](const SaveRecord& s) {
    return s.cell == cell && s.accepted;
  }));
}

void FrameStore::Clear() {
  // Outstanding frames are released as well, so no address handed out earlier may be used after
  // this. The accounts switch keeps its setting.
  frames_.clear();
  violations_.clear();
  saves_.clear();
  nextSerial_ = 1;
  acceptedSaves_ = 0;
}

FrameStore::Frame* FrameStore::Find(const void* address) {
  // The address serves only as a key and is not dereferenced, so any pointer can be looked up; one
  // into the middle of a block is not found.
  const auto it = frames_.find(address);
  return it == frames_.end() ? nullptr : &it->second;
}

std::string FrameStore::Name(const Frame& frame) {
  return "frame #" + std::to_string(frame.serial) + " (" + frame.cell.ToString() + ")";
}

}  // namespace sim
