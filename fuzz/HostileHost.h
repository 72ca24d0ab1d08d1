// A host that answers every FX_ function from the fuzz input and checks, on
// every call, that the module keeps the host's rules: frames saved and freed
// only while handed out and live, each freed once and never touched again;
// by the frame rules it shares with the simulated host (simhost/SaveCheck.h),
// saved only in normal form and never while save-inhibited, and no byte
// changed outside the fields the module may write; entity data loaded only
// for the three kinds the pattern commands read with the room of their
// layout, no other document write, host calls only inside
// FinaleExtensionInvoke, and every frame freed before Invoke returns. A
// broken rule aborts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FrameMaker.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/HostFrame.h"
#include "host/HostAbi.h"

// What the host saw during one FinaleExtensionInvoke.
struct InvokeReport {
  enum Alert { kNone, kSourceRefused, kNoMatch };
  int hostCalls = 0;
  int saves = 0;
  int alerts = 0;
  Alert lastAlert = kNone;
};

class HostileHost {
 public:
  // Host calls per Invoke after which loads fail and no layers are left, so
  // that no input can keep the module busy for long.
  static constexpr int kCallBudget = 1000000;

  // input is owned by the caller and outlives the host. The host becomes the
  // one the module's host function table finds, with every function present.
  explicit HostileHost(FuzzInput& input);
  HostileHost(const HostileHost&) = delete;
  HostileHost& operator=(const HostileHost&) = delete;
  // Checks the freed frames once more and unbinds the module from the host.
  ~HostileHost();

  // Bit i set: the i-th FX_ function (in the host function table's order) is
  // missing. The module binds its functions anew.
  void SetMissing(uint16_t mask);
  void SetHostVersion(uint32_t version) { hostVersion_ = version; }

  // region: the 20-byte record passed to Invoke, or null; the host's current
  // selection reads the same unless the input says otherwise.
  void BeginInvoke(void* window, const uint8_t* region);
  // Aborts when a frame is still held or a freed one was written.
  InvokeReport EndInvoke();

  // The host's alert, reached through the exported MessageBoxW.
  void Alert(void* owner, const char16_t* text, const char16_t* title, uint32_t type);
  static HostileHost* Current() { return current_; }

 private:
  static void* Lookup(const char* name);

  // The FX_ functions. A frame is the host's: the module holds it from
  // LoadTGF until it passes it to FreeTGF. Keys, record buffers, sizes and
  // the three selection areas are the module's, read or filled during the
  // call only; a note record passed to NoteToMidi lies in a frame the module
  // holds and is only read.
  static void* LoadTGF(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                       uint16_t loadFlag, uint32_t version);
  static int16_t SaveTGF(void* frame, uint32_t version);
  static void FreeTGF(void* frame, uint32_t version);
  static int16_t LoadEData(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version);
  static int16_t SaveEData(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version);
  static int16_t CreateEData(uint32_t tag, void* key, void* buffer, int32_t size, uint32_t version);
  static int16_t DeleteEData(uint32_t tag, void* key, uint32_t version);
  static int16_t NextEData(uint32_t tag, void* key, void* zero1, void* zero2, uint32_t version);
  static int16_t SlotToInst(uint16_t slot, uint16_t slotContext, uint32_t version);
  static int16_t InstToSlot(uint16_t staff, uint16_t slotContext, uint32_t version);
  static int16_t NoteToMidi(void* noteRecord, uint16_t keyValue, uint32_t version);
  static int16_t GetShowLayer(uint16_t layer, uint32_t version);
  static void GetCurERegions(void* area8, void* area24a, void* area24b, uint32_t version);
  static int16_t GetMaxLayers(uint32_t version);

  // Every host call starts here: counts it and checks where it comes from.
  static HostileHost& Enter(uint32_t version, bool frameworkVersion);
  HostFrame& HandedOut(void* frame, const char* unknown, const char* released);
  void CheckRecordKind(uint32_t tag, uint32_t version, int32_t room) const;
  int16_t Mapping(uint16_t identity);
  int16_t AnswerEntityData(void* key, uint8_t* buffer, int32_t* size);
  void WriteSelection(uint8_t* area);
  bool OverBudget() const { return report_.hostCalls > kCallBudget; }

  static HostileHost* current_;

  FuzzInput& input_;
  FrameMaker maker_;
  std::vector<std::unique_ptr<HostFrame>> frames_;
  uint16_t missing_ = 0;
  uint32_t hostVersion_ = hostabi::kFrameworkVersion;
  bool inInvoke_ = false;
  void* window_ = nullptr;
  std::array<uint8_t, hostabi::region_record::kSize> selection_ = {};
  InvokeReport report_;
};
