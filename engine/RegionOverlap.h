// Whether two regions overlap: in time (touching counts) and in at least one
// staff.
#pragma once

class FCMusicRegion;

// source first, destination second.
bool RegionsOverlap(const FCMusicRegion& source, const FCMusicRegion& destination);
