// The simulated host's checks of a frame handed back for saving: every byte
// the module does not own is as the host handed it out, and every entry is in
// the normalised form the host accepts.
//
// Normalised: note count 1 to 12; either the placeholder form (placeholder bit
// set, one note record all zero but for note flags 0x80000000 exactly) or
// distinct nonzero note ids whose copy in note flag bits 16-20 matches
// (id & 0x1F); note slots past the count all zero. An entry without the note
// bit must carry the placeholder bit (it is saved as a rest); an entry with
// the note bit must not be a bare placeholder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Compares a frame with its bytes as handed out and lists what is wrong. The
// texts are made only for what is wrong, as a host checks every save.
class SaveCheck {
 public:
  SaveCheck(const uint8_t* frame, const uint8_t* original, size_t entryCount);

  // Empty when the frame may be saved.
  std::vector<std::string> Problems();

 private:
  void CheckHeader();
  void CheckEntry(size_t index);
  void CheckNotes(const uint8_t* record);
  void CheckNoteIds(const uint8_t* record, int count);
  void CheckUnchanged(size_t offset, size_t count, const char* what);
  void CheckField(size_t offset, size_t width, const char* what);
  // Records a problem of the entry and note being checked, if any.
  void Report(const std::string& text);

  const uint8_t* frame_;
  const uint8_t* original_;
  size_t entryCount_;
  // The entry and note being checked; -1 for none.
  int64_t entry_ = -1;
  int note_ = -1;
  std::vector<std::string> problems_;
};

}  // namespace sim
