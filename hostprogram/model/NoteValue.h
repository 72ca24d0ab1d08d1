// The written note values (type and dots) of lengths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hostprogram {

// A note value as MusicXML writes it: a <type> and up to two dots.
struct NoteValue {
  std::string type;  // "whole", "quarter", "16th" ...
  int dots = 0;

  // The value of a length of so many divisions, at divisions to a quarter
  // note; none when no single value with up to two dots is that long.
  static std::optional<NoteValue> Of(int64_t length, int64_t divisions);

  // The lengths that tied notes of one note value each take to last length
  // from position on in a measure of the given meter (beats of beatType),
  // each beat group of the meter a note where it can be: a 5/8 measure's
  // whole length is a dotted quarter and a quarter. All in divisions; none
  // when the divisions cannot write such pieces.
  static std::optional<std::vector<int64_t>> TiedPieces(int64_t position, int64_t length,
                                                        int64_t divisions, const std::string& beats,
                                                        int beatType);

  // The value as a musician says it: "a quarter", "an eighth", "a dotted
  // half note", "a sixteenth".
  std::string Words() const;

  bool operator==(const NoteValue&) const = default;
};

}  // namespace hostprogram
