// Base of the collections whose items are FCNoteEntry objects. It adds
// nothing of its own; it names the kind of items the collection holds.
#pragma once

#include "framework/FCCollection.h"

class __FCNoteEntryCollection : public __FCCollection {};
