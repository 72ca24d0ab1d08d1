/*
 * Works out the key signature for one measure on one staff from up to three records. The staff's
 * settings decide whether a cell key may count, the cell's detail supplies it, and the measure's
 * record is the fallback. The answer goes into a single key signature that the cell owns and
 * reuses.
 */
#include "score/FCCell.h"

#include "host/HostAbi.h"
#include "score/FCCurrentStaffSpec.h"
#include "score/FCIndependentCellDetail.h"
#include "score/FCMeasure.h"

FCCell::FCCell(int32_t measure, int32_t staff) : measure(measure), staff(staff) {}

const char* FCCell::NameOfClass() const { return "FCCell"; }

FCCell::~FCCell() { delete keySignature; }

FCKeySignature* FCCell::OwnKey() {
  if (keySignature == nullptr) keySignature = new FCKeySignature;
  return keySignature;
}

FCKeySignature* FCCell::KeyInEffect() {
  // Must come first: ReadIndependentKey refuses a null target.
  OwnKey();
  FCCurrentStaffSpec spec;
  // Settings the host did not fill read flag word 0: the measure's key counts.
  spec.ReadForStaffAt(static_cast<int16_t>(staff), static_cast<int16_t>(measure), 0);
  const bool cellKeysAllowed = (spec.FlagsWordValue() & hostabi::kStaffIndependentKeys) != 0;
  if (cellKeysAllowed && ReadIndependentKey(keySignature)) return keySignature;
  ReadMeasureKey();
  return keySignature;
}

bool FCCell::ReadIndependentKey(FCKeySignature* target) {
  if (target == nullptr) return false;
  FCIndependentCellDetail detail;
  detail.SetCell(this);
  if (!detail.ReadFirst() || !detail.HasIndependentKey()) return false;
  target->SetKeyCode(detail.IndependentKeyValue());
  return true;
}

bool FCCell::ReadMeasureKey() {
  const auto item = static_cast<uint16_t>(measure);
  if (item == 0) return false;
  FCMeasure measureRecord;
  measureRecord.SetKey(item, 0, 0);
  if (!measureRecord.ReadRecord()) return false;
  const FCKeySignature* measureKey = measureRecord.MeasureKey();
  if (measureKey == nullptr) return false;
  // The value is copied because measureKey belongs to measureRecord and is deleted with it on
  // return.
  OwnKey()->SetKeyCode(measureKey->KeyCode());
  return true;
}
