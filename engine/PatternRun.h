// The run of a pattern command over every layer of the score and every staff
// of the destination selection: each destination passage with the source's
// rhythm has its pitches rewritten from the source passage and is saved.
#pragma once

#include <string>

#include "engine/PatternOperation.h"

class FCMusicRegion;

// source is the remembered source selection (one staff slot wide),
// destination the host's current selection. True when some destination layer
// matched, or when none was examined; false, with message set to the text for
// the user, when every examined destination layer failed to match.
bool ApplyPattern(const FCMusicRegion& source, const FCMusicRegion& destination,
                  std::string& message, PatternOperation op);
