// A play list kept across a whole-set reload (an animated file, a sheet or an atlas rewritten on
// disk): the frames it plays known by name, as the frame edit dialog names them (FrameRowNames.h: a
// frame of an animated file or sheet by its file and number, an atlas's frame by its own), and found
// again among the new set's rows. Only a play list the user chose is kept; one that plays the set as
// loaded (all rows in order, or the playing tag's) is the new set's as loaded. Plain logic.
#pragma once

#include <string>
#include <vector>

#include "viewer/AnimationState.h"
#include "viewer/AtlasReading.h"
#include "viewer/AtlasTagPlayLists.h"

// Whether the play list is the set's as loaded: the playing tag's rows (`tag` not null), else every
// row in order.
bool PlaysAsLoaded(const CAnimationState& set, const TagPlayList* tag);
// The play list's frames by name, in play order.
std::vector<std::string> PlayedFrameNames(const CAnimationState& set, const AtlasDescription* atlas);
// The play list made of the rows so named, in that order, the names the set no longer has left out
// (of rows of one name, the n-th name the n-th row), the cursor on its first entry; nothing changes
// when no name is left.
void PlayFramesNamed(CAnimationState& set, const AtlasDescription* atlas, const std::vector<std::string>& names);
