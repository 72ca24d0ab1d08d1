// The one simulated host of the process: the document, the frames and their
// accounts, the planned failures, the call log, the alerts and the host's
// version word. The exported host functions all work on TheHost(); tests
// Reset() it between cases.
#pragma once

#include <cstdint>

#include "simhost/AlertLog.h"
#include "simhost/CallLog.h"
#include "simhost/Document.h"
#include "simhost/EntityAccess.h"
#include "simhost/FaultPlan.h"
#include "simhost/FrameStore.h"

namespace sim {

// The simulated notation program's state and the behaviour of its frame
// functions.
class Host {
 public:
  static constexpr uint32_t kDefaultVersion = 0x19000000;

  Document& Doc() { return document_; }
  FrameStore& Frames() { return frames_; }
  FaultPlan& Faults() { return faults_; }
  CallLog& Log() { return log_; }
  AlertLog& Alerts() { return alerts_; }
  EntityAccess Entities() { return EntityAccess(document_, faults_); }

  // The version word the host program reports to the module.
  uint32_t Version() const { return version_; }
  void SetVersion(uint32_t version) { version_ = version; }

  // Frame functions. A slot without a staff, a measure outside the document,
  // a layer at or past the layer count, or a planned failure gives null; a
  // planned short reload gives a frame of the cell's first entries only, and
  // a cell's planned misstatement a frame that misstates its records.
  void* LoadFrame(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                  uint16_t loadFlag);
  int16_t SaveFrame(void* frame) { return frames_.Save(frame, document_, faults_); }
  void FreeFrame(void* frame) { frames_.Free(frame); }

  // A new, empty document and empty accounts; the alert listener is kept.
  void Reset();

 private:
  Document document_;
  FrameStore frames_;
  FaultPlan faults_;
  CallLog log_;
  AlertLog alerts_;
  uint32_t version_ = kDefaultVersion;
};

Host& TheHost();

}  // namespace sim
