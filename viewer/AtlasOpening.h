// The window-free part of opening an atlas: whether a name stands for one, its JSON read and checked
// with its picture's size from the header, what its surfaces take against the memory budget, its
// picture decoded and its frames as the set's rows. What the atlas lacks or has too much of, and why
// it is refused, in the words the view says them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/AnimationState.h"
#include "viewer/AtlasReading.h"
#include "platform/gdi/frame_cut.h"
#include "platform/gdi/gdi.h"

// A JSON file, which stands for an atlas: ".json" in any case.
bool IsAtlasName(const std::string& name);

struct OpenedAtlas {
  AtlasDescription atlas;  // its frames those inside the picture, at most the table's rows
  LONG pictureWidth = 0;
  LONG pictureHeight = 0;
  std::string refusal;  // not empty when the file is no atlas, its picture unreadable or no frame left
};
OpenedAtlas OpenAtlasFile(const std::string& jsonPath);

// What the atlas lacks or has too much of, one line each; empty when it is whole.
std::string AtlasRemarks(const AtlasDescription& atlas);
// What cutting the frames out of the picture holds (CFramesCutAhead: for a picture decoded in bands
// its file and the bands, else the whole picture), the frames cut at 32 bits per pixel waiting to be
// taken or the surfaces they become, and the largest surface made beside them.
std::uint64_t AtlasSurfaceBytes(const OpenedAtlas& opened, DWORD bitsPerPixel);
// Where a frame is in the picture and how it goes back on its canvas.
FRAMECUT AtlasFrameCut(const AtlasFrame& frame);
// Every frame's cut, in the atlas's order.
std::vector<FRAMECUT> AtlasFrameCuts(const AtlasDescription& atlas);
// The picture as LoadImageA reads it; null when it can't be.
HBITMAP DecodeAtlasPicture(const AtlasDescription& atlas);
// The set's table emptied and a row put in it for each of the atlas's frames, its duration the
// frame's, nothing loaded yet.
void PutAtlasRows(CAnimationState& set, const AtlasDescription& atlas, const std::string& jsonPath);
