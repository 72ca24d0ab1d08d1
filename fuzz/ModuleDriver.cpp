/*
 * Turns the action tape into a sequence of entry point calls and checks each answer against a
 * small model of the module. The model is sourceIsSet_, which CheckInvoke updates after a SET
 * SOURCE and which decides what later pattern commands and menu queries must answer. Run starts
 * with a mask, a version and a SET SOURCE, so even a short input has a source to work on. The host
 * checks the calls made during an Invoke, and its report lets the driver check the outcome.
 */
#include "fuzz/ModuleDriver.h"

#include <algorithm>
#include <cstring>

#include "fuzz/Violation.h"
#include "host/HostAbi.h"
#include "host/RecordBytes.h"
#include "plugin/EntryPoints.h"

namespace {

namespace rr = hostabi::region_record;

constexpr uint32_t kVersions[8] = {0x19000000, 0x12000000, 0x11FFFFFF, 0x11000000,
                                   0x10FFFFFF, 0x0A000000, 0x00000000, 0xFFFFFFFF};
constexpr size_t kGuard = 16;
constexpr uint8_t kGuardByte = 0xC3;

// Tests the half-open range from up to but not including to.
bool AllGuard(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  return std::all_of(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to),
                     [](uint8_t b) { return b == kGuardByte; });
}

}  // namespace

ModuleDriver::ModuleDriver(FuzzInput& input)
    : tape_(input.Get(FuzzInput::kActions)), host_(input) {}

void ModuleDriver::Run() {
  host_.SetMissing(tape_.U16());
  CallVersion();
  CallInvoke(0);
  for (int step = 0; step < kMaxSteps && !tape_.Exhausted(); ++step) Step();
}

// Cases 5, 8 and 9 fall to the default, so three choices in ten run a command.
void ModuleDriver::Step() {
  switch (tape_.U8() % 10) {
    case 0:
      CallVersion();
      break;
    case 1:
      CallInit();
      break;
    case 2:
      CallEnumerate(false);
      break;
    case 3:
      CallEnumerate(true);
      break;
    case 4:
      CallMenuStatus();
      break;
    case 6:
      FinaleExtensionTerminate();
      break;
    case 7:
      host_.SetMissing(tape_.U16());
      break;
    default:
      CallInvoke(ReadCommand());
      break;
  }
}

// Half of the picks take a listed version, the rest any 32-bit word. The host is told the same
// version, because it decides which record layouts the module's loads must ask for.
void ModuleDriver::CallVersion() {
  const uint8_t pick = tape_.U8() % 16;
  const uint32_t version = pick < 8 ? kVersions[pick] : tape_.U32();
  Require(FinaleExtensionVersion(version) == version,
          "FinaleExtensionVersion changed the version word");
  host_.SetHostVersion(version);
}

// The word is read even when null is passed, so both modes use up the same number of tape bytes.
// Otherwise it sits between two marker words that show a write on either side.
void ModuleDriver::CallInit() {
  const uint8_t mode = tape_.U8();
  const uint32_t word = tape_.U32();
  if ((mode & 1) != 0) {
    Require(FinaleExtensionInit(nullptr, nullptr) == 1, "FinaleExtensionInit did not answer 1");
    return;
  }
  std::vector<uint32_t> words = {0xC3C3C3C3, word, 0xC3C3C3C3};
  Require(FinaleExtensionInit(nullptr, &words[1]) == 1, "FinaleExtensionInit did not answer 1");
  Require(words[1] == (word | 1u), "FinaleExtensionInit changed bits other than bit 0");
  Require(words[0] == 0xC3C3C3C3 && words[2] == 0xC3C3C3C3,
          "FinaleExtensionInit wrote beside its word");
}

// Most picks give -1 to 4, the valid indices 0 to 3 and one on each side; from 0xF0 on any 16-bit
// value is taken.
int16_t ModuleDriver::ReadIndex() {
  const uint8_t pick = tape_.U8();
  return pick < 0xF0 ? static_cast<int16_t>(pick % 6 - 1) : tape_.I16();
}

int16_t ModuleDriver::ReadCommand() {
  const uint8_t pick = tape_.U8();
  return pick < 0xF0 ? static_cast<int16_t>(pick % 4) : tape_.I16();
}

void ModuleDriver::CallEnumerate(bool utf16) {
  const int16_t index = ReadIndex();
  const bool nullRecord = (tape_.U8() & 1) != 0;
  const size_t size = utf16 ? hostabi::command_record_utf16::kSize : hostabi::command_record::kSize;
  std::vector<uint8_t> bytes(kGuard + size + kGuard, kGuardByte);
  void* record = nullRecord ? nullptr : bytes.data() + kGuard;
  const int16_t result = utf16 ? FinaleExtensionEnumerate_UTF16(nullptr, index, record)
                               : FinaleExtensionEnumerate(nullptr, index, record);
  const bool fills = !nullRecord && index >= 0 && index <= 3;
  Require(result == (fills ? 1 : 0), "Enumerate answered wrongly for its index");
  Require(AllGuard(bytes, 0, kGuard) && AllGuard(bytes, kGuard + size, bytes.size()),
          "Enumerate wrote outside the command record");
  // For a refused index the record must be untouched too, not just the guards around it.
  if (!fills) Require(AllGuard(bytes, 0, bytes.size()), "Enumerate wrote a record it did not fill");
}

void ModuleDriver::CallMenuStatus() {
  const int16_t index = ReadIndex();
  // Only items 1 to 3 depend on a source; every other index, even one out of range, must answer 1.
  const int32_t expected = index >= 1 && index <= 3 ? (sourceIsSet_ ? 1 : 0) : 1;
  Require(FinaleExtensionGetMenuStatus(index) == expected,
          "menu status does not follow SET SOURCE");
}

// Every field is read whether or not the region is passed, so the null choice does not shift later
// actions. The result says whether to pass it.
bool ModuleDriver::ReadRegion(std::vector<uint8_t>& region) {
  const bool isNull = (tape_.U8() & 1) != 0;
  rec::PutU16(region.data(), rr::kStartSlotContext, tape_.U16());
  const int16_t startSlot = tape_.I16();
  const auto span = static_cast<int8_t>(tape_.U8());
  rec::PutI16(region.data(), rr::kStartSlot, startSlot);
  // The end is taken as a distance from the start because two free values would seldom be equal,
  // which SET SOURCE needs. The sum is an int and is clamped: start 32767 with span 5 ends at
  // 32767 and counts as one staff. A used-up tape gives span 0, an accepted region.
  rec::PutI16(region.data(), rr::kEndSlot,
              static_cast<int16_t>(std::clamp(startSlot + span, -32768, 32767)));
  rec::PutI16(region.data(), rr::kStartMeasure, tape_.I16());
  rec::PutI32(region.data(), rr::kStartPosition, tape_.I32());
  rec::PutU16(region.data(), rr::kEndSlotContext, tape_.U16());
  rec::PutI16(region.data(), rr::kEndMeasure, tape_.I16());
  rec::PutI32(region.data(), rr::kEndPosition, tape_.I32());
  return !isNull;
}

void ModuleDriver::CallInvoke(int16_t command) {
  // A made-up handle that is compared but not dereferenced here; varying it shows whether alerts
  // use the handle of this very call.
  auto* window = reinterpret_cast<void*>(static_cast<uintptr_t>(0x10000 + tape_.U8()));
  // Exactly the record's size on the heap: a read past its end traps.
  std::vector<uint8_t> region(rr::kSize);
  const bool present = ReadRegion(region);
  const uint8_t* record = present ? region.data() : nullptr;
  host_.BeginInvoke(window, record);
  const int16_t result = FinaleExtensionInvoke(window, command, present ? region.data() : nullptr);
  const InvokeReport report = host_.EndInvoke();
  // Testing present first keeps the null record from being read.
  const bool accepted =
      present && rec::I16(record, rr::kStartSlot) == rec::I16(record, rr::kEndSlot);
  CheckInvoke(command, result, report, accepted);
}

void ModuleDriver::CheckInvoke(int16_t command, int16_t result, const InvokeReport& report,
                               bool accepted) {
  if (command == 0) {
    Require(result == 0, "SET SOURCE did not answer 0");
    Require(report.hostCalls == 0, "SET SOURCE called the host");
    Require(report.alerts == (accepted ? 0 : 1), "SET SOURCE alerted wrongly");
    Require(accepted || report.lastAlert == InvokeReport::kSourceRefused,
            "SET SOURCE refused with another alert");
    // A refused SET SOURCE also clears a source set earlier.
    sourceIsSet_ = accepted;
    return;
  }
  if (!sourceIsSet_) {
    Require(result == 0 && report.hostCalls == 0 && report.alerts == 0,
            "pattern command without a source did something");
    return;
  }
  // Commands outside 0 to 3 reach this point too and are held to the same rules as the pattern
  // commands.
  Require(result == 0 || result == 1, "pattern command answered other than 0 or 1");
  if (result == 1) {
    Require(report.alerts == 0, "successful pattern command alerted");
    return;
  }
  Require(report.alerts == 1 && report.lastAlert == InvokeReport::kNoMatch,
          "failed pattern command without its one alert");
  // A command that finds no match must fail before its first save, leaving no partial result.
  Require(report.saves == 0, "failed pattern command saved frames");
}
