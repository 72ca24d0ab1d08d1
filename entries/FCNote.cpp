#include "entries/FCNote.h"

#include "entries/EntryObjectPool.h"

FCNote::FCNote(int32_t index, host::NoteRecord* record, FCNoteEntry* entry)
    : index(index), record(record), entry(entry) {}

const char* FCNote::NameOfClass() const { return "FCNote"; }

namespace {

EntryObjectPool& Pool() {
  static EntryObjectPool pool(sizeof(FCNote));
  return pool;
}

}  // namespace

void* FCNote::operator new(size_t size) { return Pool().Take(size); }

void FCNote::operator delete(void* block, size_t size) { Pool().Give(block, size); }
