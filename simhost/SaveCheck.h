// A host's checks of a frame handed back to it: for a save, that every byte
// the module does not own is as the host handed it out, that the frame was
// not save-inhibited, and that every entry is in normal form (NormalForm.h);
// for a free, the bytes alone.
//
// The module owns, of each entry record, the note count, the note slots and
// the entry flag bits hostabi names as the module's; nothing else of the
// frame's block, the header included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simhost/FrameLayout.h"
#include "simhost/FrameProblems.h"
#include "simhost/NormalForm.h"

namespace sim {

// Compares a frame's block with its bytes as handed out (original, of the
// same layout) and lists what is wrong.
class SaveCheck {
 public:
  SaveCheck(const uint8_t* frame, const uint8_t* original, const FrameLayout& layout);

  // What keeps the frame from being saved; empty when it may be.
  std::vector<std::string> Problems(
      NormalForm::NoteBitRule rule = NormalForm::NoteBitRule::Checked);
  // The bytes the module does not own that it changed.
  std::vector<std::string> HostBytesChanged();

 private:
  void CheckHostBytes();
  void CheckHeader();
  void CheckEntryBytes(size_t index);
  void CheckUnchanged(size_t offset, size_t count, const char* what);
  void CheckField(size_t offset, size_t width, const char* what);
  const uint8_t* EntryOf(const uint8_t* block, size_t index) const;

  const uint8_t* frame_;
  const uint8_t* original_;
  FrameLayout layout_;
  FrameProblems problems_;
};

}  // namespace sim
