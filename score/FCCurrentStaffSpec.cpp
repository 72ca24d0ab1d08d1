/*
 * Reads the staff settings that apply at one place, using FCStaff's storage but a key of staff,
 * measure and position, which the single number of the refused item calls could not express.
 */
#include "score/FCCurrentStaffSpec.h"

const char* FCCurrentStaffSpec::NameOfClass() const { return "FCCurrentStaffSpec"; }

uint32_t FCCurrentStaffSpec::DataTag() const { return hostabi::kTagCurrentStaffSpec; }

bool FCCurrentStaffSpec::ReadItem(uint16_t) { return false; }

bool FCCurrentStaffSpec::WriteItemAs(uint16_t) { return false; }

bool FCCurrentStaffSpec::AddAsNew() { return false; }

int32_t FCCurrentStaffSpec::IncidentCount() const { return 0; }

bool FCCurrentStaffSpec::ReadForStaffAt(int16_t staff, int16_t measure, int32_t position) {
  SetKey(static_cast<uint16_t>(staff), static_cast<uint16_t>(measure), position);
  return ReadRecord();
}
