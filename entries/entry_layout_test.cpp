// Guards the layout that keeps a small chord's entry object on few cache
// lines: the entry's own fields end within its first line, the notes follow
// in order from the second, and every note object lies inside the entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "entries/FCNote.h"
#include "entries/FCNoteEntry.h"
#include "entries/testing/EntryRecords.h"

namespace {

constexpr uintptr_t kLine = 64;

uintptr_t OffsetIn(const void* object, const void* inside) {
  return reinterpret_cast<uintptr_t>(inside) - reinterpret_cast<uintptr_t>(object);
}

TEST(EntryLayout, TheNotesStartOnTheEntrysSecondCacheLine) {
  std::vector<uint8_t> record =
      entry_records::RecordOf(entry_records::Chord(1024, 0, {{0, 0, 1}, {2, 0, 2}, {4, 0, 3}}));
  auto entry = std::make_unique<FCNoteEntry>(record.data(), nullptr, 1, 1, nullptr);
  entry->RebuildNotes();
  ASSERT_EQ(entry->Count(), 3);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(entry.get()) % kLine, 0u);
  for (int32_t i = 0; i < entry->Count(); ++i) {
    EXPECT_EQ(OffsetIn(entry.get(), entry->NoteAt(i)), kLine + i * sizeof(FCNote)) << "note " << i;
  }
  EXPECT_LE(OffsetIn(entry.get(), entry->NoteAt(2)) + sizeof(FCNote), sizeof(FCNoteEntry));
}

}  // namespace
