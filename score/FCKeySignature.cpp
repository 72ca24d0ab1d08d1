/*
 * Turns a stored key value and a separate shift into mode, flats, sharps and tonic letter.
 * EffectiveKey does the decoding, and every musical query goes through it, so a change of value or
 * shift shows in the next answer with nothing cached. MatchesKey is built on those queries rather
 * than on the raw values.
 */
#include "score/FCKeySignature.h"

#include "host/HostAbi.h"
#include "host/RecordBytes.h"

namespace {

constexpr uint16_t kModeMajor = hostabi::key_word::kMajor;
constexpr uint16_t kModeMinor = hostabi::key_word::kMinor;
constexpr int32_t kLettersPerOctave = 7;
constexpr int32_t kLastTonicPosition = 7;

// Tonic letter (A = 0) by position: sharps modulo 7, or 7 - flats modulo 7.
constexpr int16_t kMajorTonics[8] = {2, 6, 3, 0, 4, 1, 5, 2};
// Each letter is two below the major one at the same position: no accidentals gives A here and C
// above.
constexpr int16_t kMinorTonics[8] = {0, 4, 1, 5, 2, 6, 3, 0};

}  // namespace

int32_t FCKeySignature::ClassNumber() const { return 46; }

const char* FCKeySignature::NameOfClass() const { return "FCKeySignature"; }

uint8_t* FCKeySignature::RecordStorage() { return keyCode; }

__FCBaseData* FCKeySignature::CreateSameKind() const { return new FCKeySignature; }

uint32_t FCKeySignature::DataTag() const { return 0; }

int32_t FCKeySignature::ExpectedSize() const { return sizeof keyCode; }

void FCKeySignature::TakeRecordFrom(const __FCBaseData& other) {
  const auto* source = dynamic_cast<const FCKeySignature*>(&other);
  if (source == nullptr) return;
  SetKeyCode(source->KeyCode());
  // The shift goes along with the value, since the effective key depends on both.
  keyShift = source->keyShift;
  UseStorage(sizeof keyCode);
}

bool FCKeySignature::ReadFirst() { return false; }

uint16_t FCKeySignature::KeyCode() const { return rec::U16(keyCode, 0); }

void FCKeySignature::SetKeyCode(uint16_t value) { rec::PutU16(keyCode, 0, value); }

// An invalid value returns early with valid still false, and the queries test that before using
// the rest.
FCKeySignature::Effective FCKeySignature::EffectiveKey() const {
  const uint16_t k = KeyCode();
  Effective e;
  if (hostabi::key_word::IsInvalid(k)) return e;
  e.valid = true;
  e.mode = hostabi::key_word::Mode(k);
  e.accidentals = static_cast<uint8_t>(k & hostabi::key_word::kFifthsBits);
  // Other modes keep their byte unshifted. The sum wraps at 8 bits, which lets signed counts work:
  // two flats (0xFE) with shift 3 give 0x01, one sharp.
  if (e.mode == kModeMajor || e.mode == kModeMinor) {
    e.accidentals = static_cast<uint8_t>(e.accidentals + (keyShift & 0xFF));
  }
  return e;
}

bool FCKeySignature::IsStandard() const {
  const Effective e = EffectiveKey();
  return e.valid && (e.mode == kModeMajor || e.mode == kModeMinor);
}

bool FCKeySignature::HasMajorMode() const {
  const Effective e = EffectiveKey();
  return e.valid && e.mode == kModeMajor;
}

bool FCKeySignature::HasMinorMode() const {
  const Effective e = EffectiveKey();
  return e.valid && e.mode == kModeMinor;
}

int32_t FCKeySignature::FlatCount() const {
  if (!IsStandard()) return -1;
  // Read as signed, 0xFD is -3 and gives three flats, while SharpCount gives 0. The wider type
  // lets -128 become 128.
  const int32_t a = static_cast<int8_t>(EffectiveKey().accidentals);
  return a < 0 ? -a : 0;
}

int32_t FCKeySignature::SharpCount() const {
  if (!IsStandard()) return -1;
  const int32_t a = static_cast<int8_t>(EffectiveKey().accidentals);
  return a > 0 ? a : 0;
}

int32_t FCKeySignature::TonicLetter() const {
  if (!IsStandard()) return -1;
  const int16_t* tonics = HasMinorMode() ? kMinorTonics : kMajorTonics;
  const int32_t flats = FlatCount();
  // Flats count back from the end of the table: one flat in major reads position 6, F; seven flats
  // read position 7, C, which sharps never reach. Eight flats wrap to position 6 again.
  if (flats != 0) return tonics[kLastTonicPosition - flats % kLettersPerOctave];
  return tonics[SharpCount() % kLettersPerOctave];
}

// Compares keys after their shifts: no accidentals with shift 1 matches one sharp with shift 0 in
// the same mode.
bool FCKeySignature::MatchesKey(const FCKeySignature* other) const {
  if (other == nullptr) return false;
  if (HasMinorMode() != other->HasMinorMode()) return false;
  if (HasMajorMode() != other->HasMajorMode()) return false;
  if (TonicLetter() != other->TonicLetter()) return false;
  if (static_cast<int16_t>(FlatCount()) != static_cast<int16_t>(other->FlatCount())) return false;
  return static_cast<int16_t>(SharpCount()) == static_cast<int16_t>(other->SharpCount());
}
