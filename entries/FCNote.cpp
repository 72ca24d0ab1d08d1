#include "entries/FCNote.h"

#include "entries/EntryObjectPool.h"

FCNote::FCNote(int32_t index, host::NoteRecord* record, FCNoteEntry* entry)
    : index(index), record(record), entry(entry) {}

const char* FCNote::NameOfClass() const { return "FCNote"; }

namespace {

constinit EntryObjectPool pool(sizeof(FCNote));

}  // namespace

void* FCNote::operator new(size_t size) { return pool.Take(size); }

void FCNote::operator delete(void* block, size_t size) { pool.Give(block, size); }
