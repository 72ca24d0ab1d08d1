#include "entries/FCNote.h"

FCNote::FCNote(int32_t index, host::NoteRecord* record, FCNoteEntry* entry)
    : index(index), record(record), entry(entry) {}

const char* FCNote::NameOfClass() const { return "FCNote"; }
