// One key value as the document stores it in a measure or in a cell's
// independent detail, with the facts the pitch comparison needs: mode, flats,
// sharps and tonic letter, and whether two keys count as the same. Its record
// is the 2-byte key value itself; it is never read from the document on its
// own, its owner writes the value in.
#pragma once

#include <cstdint>

#include "framework/FCBaseData.h"

class FCKeySignature : public __FCBaseData {
 public:
  int32_t ClassNumber() const override;
  const char* NameOfClass() const override;
  uint8_t* RecordStorage() override;
  __FCBaseData* CreateSameKind() const override;
  uint32_t DataTag() const override;
  int32_t ExpectedSize() const override;
  // Copies key value and shift of another key signature; allocates nothing.
  void TakeRecordFrom(const __FCBaseData& other) override;
  bool ReadFirst() override;

  bool HasMajorMode() const;
  bool HasMinorMode() const;
  // Number of flats (sharps), 0 for none, -1 for a nonstandard or invalid key.
  int32_t FlatCount() const;
  int32_t SharpCount() const;
  // 0 to 6 for the letters A to G, -1 for a nonstandard or invalid key.
  int32_t TonicLetter() const;
  // Same mode, tonic and accidentals; false when other is null.
  bool MatchesKey(const FCKeySignature* other) const;

  // Bits 0-7: signed accidental count; bits 8-13: mode (0 major, 1 minor);
  // bits 14-15 set make the key invalid.
  uint16_t KeyCode() const;
  void SetKeyCode(uint16_t value);
  // Only the low byte counts: added to the accidental count, modulo 256.
  uint16_t KeyShift() const { return keyShift; }
  void SetKeyShift(uint16_t value) { keyShift = value; }

 private:
  // The key after the shift: valid, mode and the accidental byte.
  struct Effective {
    bool valid = false;
    uint16_t mode = 0;
    uint8_t accidentals = 0;
  };
  Effective EffectiveKey() const;
  bool IsStandard() const;

  uint16_t keyShift = 0;
  // The key value, little-endian, so that the record points at real bytes.
  uint8_t keyCode[2] = {};
};
