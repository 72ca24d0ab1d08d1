// A small stand-in host for the tests of entries and of the pattern engine.
// It keeps a document of entry records per (slot, measure, layer), hands out
// a fresh frame for every load, takes saves back into the document, and
// checks that every frame it gave out is freed exactly once. It also answers
// the slot lookups, the shown layers, the current selection, the layer
// count, the measure, staff spec and cell detail records of the key lookups,
// and MIDI key numbers. Installed through the host function table's test seam.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class FakeEntryHost {
 public:
  using Bytes = std::vector<uint8_t>;

  struct Note {
    int16_t word1 = 0;
    int16_t word2 = 0;
    int16_t id = 0;
  };

  struct Load {
    uint16_t slotContext;
    uint16_t slot;
    uint16_t measure;
    uint16_t layer;
    uint16_t loadFlag;
  };

  struct Save {
    uint16_t slot;
    int16_t measure;
    int16_t layer;
    std::vector<Bytes> entries;
  };

  // A 146-byte entry record: a note entry with these notes (in use, ids as
  // given), or a rest when there are none.
  static Bytes Entry(uint16_t duration, int32_t position, std::initializer_list<Note> notes,
                     uint32_t number = 1);
  static Bytes Rest(uint16_t duration, int32_t position, uint32_t number = 1);

  // Makes this the host the module talks to; everything starts empty, every
  // layer shown, staff n on slot n, four layers, every key C major.
  void Install();
  // Goes back to the real host lookup.
  void Uninstall();

  // The document's entries of one layer in one measure on one slot; a frame
  // of no entries is still a frame. Measures without a frame give none.
  void SetFrame(uint16_t slot, int16_t measure, int16_t layer, std::vector<Bytes> entries);
  // Frames handed out for this place carry this entry count in their header
  // (whatever the records), and no entries address when nullEntries is set.
  void SetFrameHeader(uint16_t slot, int16_t measure, int16_t layer, int16_t entryCount,
                      bool nullEntries);
  // Loads with load flag 0 (the reload after a save) give no frame.
  void FailReloads() { failReloads = true; }
  // Frames handed out for this place carry a nonzero saveInhibit.
  void InhibitSave(uint16_t slot, int16_t measure, int16_t layer);
  // Reloads hand out a frame with only this many entries.
  void ShortenReloads(int16_t entryCount) { reloadEntryCount = entryCount; }
  void SetSaveStatus(int16_t status) { saveStatus = status; }
  void HideLayer(uint16_t layer) { hiddenLayers.insert(layer); }
  void SetMaxLayers(int16_t count) { maxLayers = count; }
  void SetSlotOfStaff(int16_t staff, int16_t slot);
  // The selection FX_GetCurERegions reports: only the measures matter here.
  void SetSelectionMeasures(int16_t startMeasure, int16_t endMeasure);
  void SetMeasureKey(int16_t measure, uint16_t keyValue) { measureKeys[measure] = keyValue; }
  void SetStaffFlags(int16_t staff, uint16_t flags) { staffFlags[staff] = flags; }
  // The cell's independent detail record holds this key (with its flag set).
  void SetCellKey(int16_t staff, int16_t measure, uint16_t keyValue);
  // The host does not export the function named (e.g. "FX_NoteToMidi").
  void Lacks(const std::string& function) { absent.insert(function); }

  // The document's records of a place, as last saved or set.
  std::vector<Bytes> Document(uint16_t slot, int16_t measure, int16_t layer) const;
  const std::vector<Load>& Loads() const { return loads; }
  const std::vector<Save>& Saves() const { return saves; }
  int Frees() const { return frees; }
  int LiveFrames() const { return static_cast<int>(live.size()); }
  // Frees of frames not handed out or already freed, saves of such frames.
  const std::vector<std::string>& Faults() const { return faults; }
  int StaffToSlotCalls() const { return staffToSlotCalls; }
  // The key value of every FX_NoteToMidi call, in order.
  const std::vector<uint16_t>& MidiKeyValues() const { return midiKeyValues; }
  // Whether a frame is one this host handed out and has not had back.
  bool IsLive(const void* frame) const { return live.count(frame) != 0; }

  // A MIDI key number: word1, plus half of word2, plus the key's signed
  // accidental count; so notes written apart can sound alike, under one key
  // as under two.
  static int16_t MidiOf(int16_t word1, int16_t word2, uint16_t keyValue);

 private:
  using Place = std::tuple<uint16_t, int16_t, int16_t>;
  struct Header {
    int16_t entryCount;
    bool nullEntries;
  };
  struct Frame {
    Bytes header;
    Bytes entries;
  };

  static FakeEntryHost* current;
  static void* Lookup(const char* name);

  // The host's functions, called by the module. Frames are the host's until
  // handed out by a load, then the caller's until passed to the free; keys,
  // buffers, note records and areas are the caller's, used during the call.
  static void* LoadTGF(uint16_t slotContext, uint16_t slot, uint16_t measure, uint16_t layer,
                       uint16_t loadFlag, uint32_t version);
  static int16_t SaveTGF(void* frame, uint32_t version);
  static void FreeTGF(void* frame, uint32_t version);
  static int16_t LoadEData(uint32_t tag, void* key, void* buffer, int32_t* size, uint32_t version);
  static int16_t SlotToInst(uint16_t slot, uint16_t slotContext, uint32_t version);
  static int16_t InstToSlot(uint16_t staff, uint16_t slotContext, uint32_t version);
  static int16_t NoteToMidi(void* noteRecord, uint16_t keyValue, uint32_t version);
  static int16_t GetShowLayer(uint16_t layer, uint32_t version);
  static void GetCurERegions(void* area8, void* area24a, void* area24b, uint32_t version);
  static int16_t GetMaxLayers(uint32_t version);

  void* HandOut(const Place& place, uint16_t slotContext, bool reload);
  bool FillEntityRecord(uint32_t tag, const void* key, uint8_t* buffer, int32_t room) const;

  std::map<Place, std::vector<Bytes>> document;
  std::map<Place, Header> headers;
  std::set<Place> inhibited;
  std::map<const void*, std::unique_ptr<Frame>> live;
  std::vector<Load> loads;
  std::vector<Save> saves;
  std::vector<std::string> faults;
  int frees = 0;
  bool failReloads = false;
  int16_t reloadEntryCount = -1;
  int16_t saveStatus = 1;
  std::set<uint16_t> hiddenLayers;
  int16_t maxLayers = 4;
  std::map<int16_t, int16_t> slotOfStaff;
  int16_t selectionStart = 0;
  int16_t selectionEnd = 0;
  std::map<int16_t, uint16_t> measureKeys;
  std::map<int16_t, uint16_t> staffFlags;
  std::map<std::pair<int16_t, int16_t>, uint16_t> cellKeys;
  std::set<std::string> absent;
  int staffToSlotCalls = 0;
  std::vector<uint16_t> midiKeyValues;
};
