/*
 * Turns a slot, measure and layer into a cell and its frame, and holds the process's one host.
 */
#include "simhost/Host.h"

namespace sim {

void* Host::LoadFrame(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                      uint16_t loadFlag) {
  // The staff comes first because the cell, and with it the planned faults and the entries, goes
  // by staff rather than slot. Addresses outside the document are refused before the fault plan is
  // asked.
  const uint16_t staff = document_.StaffAtSlot(slot, slotContext);
  if (staff == 0 || !document_.HasMeasure(measure) ||
      static_cast<int>(layer) >= document_.MaxLayers()) {
    return nullptr;
  }
  const CellAddress cell{staff, measure, layer};
  if (faults_.LoadFails(cell, loadFlag)) return nullptr;
  const FrameImage::Header header{slotContext, slot, static_cast<int16_t>(measure),
                                  static_cast<int16_t>(layer), document_.SaveInhibit(cell)};
  return frames_.Load(document_, cell, header, faults_.ReloadLimit(loadFlag),
                      faults_.MisstatementOf(cell));
}

void Host::Reset() {
  document_ = Document();
  frames_.Clear();
  faults_.Clear();
  log_.Clear();
  alerts_.Clear();
  version_ = kDefaultVersion;
}

Host& TheHost() {
  static Host host;
  return host;
}

}  // namespace sim
