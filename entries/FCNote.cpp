/*
 * Gives the note type its class name, a fixed string.
 */
#include "entries/FCNote.h"

const char* FCNote::NameOfClass() const { return "FCNote"; }
