/*
 * Puts the simulated host behind the C functions that the module calls. Each export follows the
 * same path: note down what the call might overwrite, let the process-wide host do the work, then
 * log the arguments and the result. Logging comes last because the result is part of the log
 * entry, so input that changes during the call has to be captured beforehand. A lookup by name
 * hands out these same functions, except those a test has planned to be lacking.
 */
#include "simhost/HostExports.h"

#include <cstring>
#include <iterator>
#include <optional>

#include "host/RecordBytes.h"
#include "simhost/EntityKey.h"
#include "simhost/Host.h"
#include "simhost/PitchSpelling.h"

namespace {

using Args = std::vector<std::pair<std::string, int64_t>>;

int64_t AddressOf(const void* p) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p)); }

// Logs the call with the arguments that makeArgs gives; they are put together
// only when the log keeps the call.
template <typename Result, typename MakeArgs>
Result Logged(const char* function, MakeArgs makeArgs, Result result) {
  // The result is already computed when this runs, so the host's work is done whether or not the
  // log keeps the call. Functions that return nothing pass 0 here and drop the returned value.
  sim::TheHost().Log().AddMade([&] {
    return sim::Call{function, makeArgs(), static_cast<int64_t>(result)};
  });
  return result;
}

// The key as the caller passed it, read before the call may move it; none
// for a null key.
std::optional<sim::EntityKey> KeyBefore(const void* key) {
  if (key == nullptr) return std::nullopt;
  return sim::EntityKey::ReadFrom(key);
}

Args KeyArgs(uint32_t tag, const std::optional<sim::EntityKey>& key) {
  // A null key is logged as a single "key" of 0, which keeps it apart from a real key whose three
  // numbers are all 0.
  if (!key) return {{"tag", tag}, {"key", 0}};
  return {{"tag", tag}, {"first", key->first}, {"second", key->second}, {"third", key->third}};
}

// The key's arguments followed by more.
Args KeyArgs(uint32_t tag, const std::optional<sim::EntityKey>& key, Args more) {
  Args args = KeyArgs(tag, key);
  args.insert(args.end(), std::make_move_iterator(more.begin()),
              std::make_move_iterator(more.end()));
  return args;
}

void ZeroArea(void* area, size_t size) {
  // Callers may pass null for an area they do not want.
  if (area != nullptr) std::memset(area, 0, size);
}

}  // namespace

ZT_EXPORT void* ZT_CALL FX_LoadTGF(uint16_t slotContext, uint16_t slot, uint16_t measure,
                                   uint16_t layer, uint16_t loadFlag, uint32_t version) {
  // The version word goes into the log alone and has no influence on the load. A refused load is
  // logged with the result 0, the null address.
  void* frame = sim::TheHost().LoadFrame(slotContext, slot, measure, layer, loadFlag);
  Logged(
      "FX_LoadTGF",
      [&] {
        return Args{{"slotContext", slotContext}, {"slot", slot},
                    {"measure", measure},         {"layer", layer},
                    {"loadFlag", loadFlag},       {"version", version}};
      },
      AddressOf(frame));
  return frame;
}

ZT_EXPORT int16_t ZT_CALL FX_SaveTGF(void* frame, uint32_t version) {
  // The version is not passed on to the host here either. The logged frame is the address as the
  // caller gave it, even if it was never handed out.
  const int16_t result = sim::TheHost().SaveFrame(frame);
  return Logged(
      "FX_SaveTGF",
      [&] {
        return Args{{"frame", AddressOf(frame)}, {"version", version}};
      },
      result);
}

ZT_EXPORT void ZT_CALL FX_FreeTGF(void* frame, uint32_t version) {
  // The address is logged after the free, which is fine since only its number is used, not the
  // memory behind it.
  sim::TheHost().FreeFrame(frame);
  Logged(
      "FX_FreeTGF",
      [&] {
        return Args{{"frame", AddressOf(frame)}, {"version", version}};
      },
      0);
}

ZT_EXPORT int16_t ZT_CALL FX_LoadEData(uint32_t tag, void* key, void* buffer, int32_t* size,
                                       uint32_t version) {
  const auto before = KeyBefore(key);
  // The size is both input and output, so the caller's value is read before the load can replace
  // it; -1 stands for a null pointer.
  const int64_t room = size == nullptr ? -1 : *size;
  const int16_t result = sim::TheHost().Entities().Load(tag, key, buffer, size, version);
  return Logged(
      "FX_LoadEData",
      [&] {
        // Read only after a success, when the size holds what the host reported. A caller offering
        // 100 bytes for a record reported as 64 is logged with size 100 and delivered 64.
        const int64_t delivered = result != 0 ? *size : 0;
        return KeyArgs(tag, before,
                       {{"size", room}, {"version", version}, {"delivered", delivered}});
      },
      result);
}

ZT_EXPORT int16_t ZT_CALL FX_SaveEData(uint32_t tag, void* key, void* buffer, int32_t size,
                                       uint32_t version) {
  // Captured first so that the log shows the key the caller asked for, whatever the call does to
  // the key's bytes. The create, delete and next functions below do the same.
  const auto before = KeyBefore(key);
  const int16_t result = sim::TheHost().Entities().Save(tag, key, buffer, size, version);
  return Logged(
      "FX_SaveEData",
      [&] {
        return KeyArgs(tag, before, {{"size", size}, {"version", version}});
      },
      result);
}

ZT_EXPORT int16_t ZT_CALL FX_CreateEData(uint32_t tag, void* key, void* buffer, int32_t size,
                                         uint32_t version) {
  const auto before = KeyBefore(key);
  // Takes the same arguments as a save and differs in the host operation alone, so the two are
  // told apart in the log by function name.
  const int16_t result = sim::TheHost().Entities().Create(tag, key, buffer, size, version);
  return Logged(
      "FX_CreateEData",
      [&] {
        return KeyArgs(tag, before, {{"size", size}, {"version", version}});
      },
      result);
}

ZT_EXPORT int16_t ZT_CALL FX_DeleteEData(uint32_t tag, void* key, uint32_t version) {
  const auto before = KeyBefore(key);
  const int16_t result = sim::TheHost().Entities().Delete(tag, key, version);
  return Logged(
      "FX_DeleteEData",
      [&] {
        return KeyArgs(tag, before, {{"version", version}});
      },
      result);
}

ZT_EXPORT int16_t ZT_CALL FX_NextEData(uint32_t tag, void* key, void* zero1, void* zero2,
                                       uint32_t version) {
  const auto before = KeyBefore(key);
  // A successful step can move the caller's key to the next record. If it goes from {4, 0, 0} to
  // {5, 0, 0}, the log still shows 4, the key the step started from. The two zero arguments are
  // not handed to the host, only logged.
  const int16_t result = sim::TheHost().Entities().Next(tag, key, version);
  return Logged(
      "FX_NextEData",
      [&] {
        return KeyArgs(
            tag, before,
            {{"zero1", AddressOf(zero1)}, {"zero2", AddressOf(zero2)}, {"version", version}});
      },
      result);
}

ZT_EXPORT int16_t ZT_CALL FX_SlotToInst(uint16_t slot, uint16_t slotContext, uint32_t version) {
  // The slot comes before its context here, the reverse of the frame load's order; both are 16-bit
  // numbers, so the compiler would not notice a swap. The log gets the same narrowed 16-bit value
  // as the caller.
  const auto staff = static_cast<int16_t>(sim::TheHost().Doc().StaffAtSlot(slot, slotContext));
  return Logged(
      "FX_SlotToInst",
      [&] {
        return Args{{"slot", slot}, {"slotContext", slotContext}, {"version", version}};
      },
      staff);
}

ZT_EXPORT int16_t ZT_CALL FX_InstToSlot(uint16_t staff, uint16_t slotContext, uint32_t version) {
  const auto slot = static_cast<int16_t>(sim::TheHost().Doc().SlotOfStaff(staff, slotContext));
  return Logged(
      "FX_InstToSlot",
      [&] {
        return Args{{"staff", staff}, {"slotContext", slotContext}, {"version", version}};
      },
      slot);
}

ZT_EXPORT int16_t ZT_CALL FX_NoteToMidi(void* noteRecord, uint16_t keyValue, uint32_t version) {
  // A null note answers 0 before any field is read, and before the fault plan is asked for a fixed
  // answer.
  if (noteRecord == nullptr) {
    return Logged(
        "FX_NoteToMidi",
        [&] {
          return Args{{"note", 0}, {"keyValue", keyValue}, {"version", version}};
        },
        int16_t{0});
  }
  // Only the two pitch words and the key value take part in the conversion. The note id is read
  // later, for the log alone.
  const sim::PitchSpelling::Words words{rec::I16(noteRecord, hostabi::note_record::kPitchWord1),
                                        rec::I16(noteRecord, hostabi::note_record::kPitchWord2)};
  // A planned answer for this key value wins over the computed one. The computation still runs in
  // either case, because the fallback is evaluated as an argument.
  const auto midi = sim::TheHost().Faults().AnsweredMidi(keyValue).value_or(
      static_cast<int16_t>(sim::PitchSpelling::MidiKey(words, keyValue)));
  return Logged(
      "FX_NoteToMidi",
      [&] {
        return Args{{"pitchWord1", words.pitchWord1},
                    {"pitchWord2", words.pitchWord2},
                    {"noteId", rec::I16(noteRecord, hostabi::note_record::kNoteId)},
                    {"keyValue", keyValue},
                    {"version", version}};
      },
      midi);
}

ZT_EXPORT int16_t ZT_CALL FX_GetShowLayer(uint16_t layer, uint32_t version) {
  const int16_t shown = sim::TheHost().Doc().LayerShown(layer) ? 1 : 0;
  return Logged(
      "FX_GetShowLayer",
      [&] {
        return Args{{"layer", layer}, {"version", version}};
      },
      shown);
}

ZT_EXPORT void ZT_CALL FX_GetCurERegions(void* area8, void* area24a, void* area24b,
                                         uint32_t version) {
  // The three areas are cleared independently, so a null one does not keep the others from being
  // filled.
  ZeroArea(area8, hostabi::kCurrentRegionArea1);
  ZeroArea(area24a, hostabi::kCurrentRegionArea2);
  ZeroArea(area24b, hostabi::kCurrentRegionArea3);
  // Has to follow the clearing, which would otherwise wipe the selection. The other two areas stay
  // all zero.
  if (area24b != nullptr) sim::TheHost().Doc().Selection().WriteTo(area24b);
  Logged(
      "FX_GetCurERegions",
      [&] {
        return Args{{"area8", AddressOf(area8)},
                    {"area24a", AddressOf(area24a)},
                    {"area24b", AddressOf(area24b)},
                    {"version", version}};
      },
      0);
}

ZT_EXPORT int16_t ZT_CALL FX_GetMaxLayers(uint32_t version) {
  return Logged(
      "FX_GetMaxLayers",
      [&] {
        return Args{{"version", version}};
      },
      sim::TheHost().Doc().MaxLayers());
}

#if !defined(_WIN32)
// Windows brings its own function of this name; elsewhere this definition takes its place, so that
// a call to it reaches the alert log.
ZT_EXPORT int32_t ZT_CALL MessageBoxW(void* owner, const char16_t* text, const char16_t* title,
                                      uint32_t type) {
  return sim::AlertBox(owner, text, title, type);
}
#endif

void* sim::ExportedFunction(const char* name) {
  // The null test must stay first, as the fault plan compares the name as a string. A function
  // planned as lacking gives null just like an unknown name.
  if (name == nullptr || TheHost().Faults().Lacks(name)) return nullptr;
// Makes one comparison per function in the host's list. Name and address both come from the same
// token, so they cannot drift apart, and a function added to the list must also be defined and
// declared for this to compile.
#define SIM_EXPORTED(function, id) \
  if (std::strcmp(name, #function) == 0) return reinterpret_cast<void*>(&function);
  ZT_HOST_FUNCTIONS(SIM_EXPORTED)
#undef SIM_EXPORTED
  return nullptr;
}

int32_t ZT_CALL sim::AlertBox(void* owner, const char16_t* text, const char16_t* title,
                              uint32_t type) {
  // Text and title go to the alert log, while the call log gets only the owner and the type. The
  // answer is 1 whatever type of box was asked for.
  TheHost().Alerts().Add(owner, text, title, type);
  return Logged(
      "MessageBoxW",
      [&] {
        return Args{{"owner", AddressOf(owner)}, {"type", type}};
      },
      int32_t{1});
}
