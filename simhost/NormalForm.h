// The form in which a host accepts an entry record on a save, which a module
// brings every record of a frame into before it saves the frame.
//
// An entry record is in normal form when its note count is 1 to 12, every
// note slot past the count is all zero, and it holds either
// - the placeholder form of an entry saved without notes: the placeholder
//   bit set, one note record, all zero but for note flags kNoteInUse exactly;
// - or notes with distinct nonzero ids, each with its copy in the note flags.
// Its note bit agrees with its notes: an entry without the note bit carries
// the placeholder bit (it is saved as a rest), an entry with the note bit is
// not a bare placeholder. That is asked only of entries that the host handed
// out with the note bit set exactly when they had notes: an entry handed out
// otherwise is the host's own oddity, which a module is not asked to mend.
#pragma once

#include <cstdint>

#include "simhost/FrameProblems.h"

namespace sim {

class NormalForm {
 public:
  // Brings the entries of a frame as the simulated host hands it out into
  // normal form, as a correct module does before a save: every note's id
  // copy set, free slots cleared, and an entry without notes given the
  // placeholder note. The frame's note ids must be distinct and nonzero
  // already; Apply keeps them.
  static void Apply(void* frame);

  // Whether a save must keep an entry's note bit in step with its notes. A
  // host that hands out entries whose note bit disagrees with their notes
  // skips the rule: the module may carry such an entry's notes (or their
  // absence) into another entry.
  enum class NoteBitRule { Checked, Skipped };

  // Reports what keeps the 146-byte record from normal form; handedOut is the
  // record as the host handed it out.
  static void Check(const uint8_t* record, const uint8_t* handedOut, FrameProblems& problems,
                    NoteBitRule rule = NoteBitRule::Checked);

  // Whether the record's note bit disagrees with its note count.
  static bool HasOddNoteBit(const uint8_t* record);

  static bool IsPlaceholder(const uint8_t* record);

 private:
  static void ApplyToEntry(uint8_t* record);
  static void CheckNoteIds(const uint8_t* record, int count, FrameProblems& problems);
  static void CheckNoteBit(const uint8_t* record, const uint8_t* handedOut,
                           FrameProblems& problems);
};

}  // namespace sim
