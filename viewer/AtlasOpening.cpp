// An atlas read, checked and reckoned from its JSON and its picture's header, and its frames as rows.
#include "viewer/AtlasOpening.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "display/SurfaceBudget.h"
#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/frames_cut_ahead.h"
#include "viewer/FrameSetRows.h"
#include "viewer/SetRowLoading.h"

namespace {

// Far beyond any atlas's description; a larger file is no atlas.
constexpr std::uintmax_t kMaxJsonBytes = 16u << 20;
// How many names a message lists before it says how many more.
constexpr std::size_t kNamesSaid = 8;

// The file's text; false when it is no regular file, too large or can't be read.
bool ReadText(const std::string& path, std::string* text) {
  std::error_code error;
  // The error_code overloads keep a missing or inaccessible path from throwing; a directory is
  // turned away here as well.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The error is tested first because a failed file_size returns the largest uintmax_t, not a real
  // size. A file of exactly 16777216 bytes still passes.
  if (error || size > kMaxJsonBytes) return false;
  std::ifstream file(path, std::ios::binary);
  text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string SizeText(LONG width, LONG height) { return std::to_string(width) + " x " + std::to_string(height); }

// Joins the names with commas and only counts those past the eighth: ten names give eight and then
// " 외 2개". A nameless frame or tag gets a placeholder so that it still shows in the list.
std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kNamesSaid; ++i) {
    list += (i == 0 ? "" : ", ") + (names[i].empty() ? std::string("(이름 없음)") : names[i]);
  }
  if (names.size() > kNamesSaid) list += " 외 " + std::to_string(names.size() - kNamesSaid) + "개";
  return list;
}

}  // namespace

bool IsAtlasName(const std::string& name) {
  constexpr std::string_view kEnding = ".json";
  // Without this test the subtraction below would wrap around for a name shorter than five
  // characters.
  if (name.size() < kEnding.size()) return false;
  for (std::size_t i = 0; i < kEnding.size(); ++i) {
    const char c = name[name.size() - kEnding.size() + i];
    // Only ASCII capitals are folded, whatever the locale, so "WALK.JSON" matches too.
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kEnding[i]) return false;
  }
  return true;
}

// The first check that fails writes the refusal and ends the chain; an empty refusal is how
// TakeAtlas knows the atlas can be used. The order matters: the picture's path is known only after
// ReadAtlas, and the frames can be held against the picture only once its size is known.
OpenedAtlas OpenAtlasFile(const std::string& jsonPath) {
  OpenedAtlas opened;
  std::string text;
  AtlasReadError error;
  if (!ReadText(jsonPath, &text)) {
    opened.refusal = jsonPath + " 화일을 읽을 수 없습니다.";
  } else if (!ReadAtlas(text, jsonPath, &opened.atlas, &error)) {
    // A line above 0 gives a place in the JSON to point at; otherwise the message carries the
    // reason alone.
    opened.refusal = error.line > 0 ? jsonPath + " 의 JSON이 " + std::to_string(error.line) + "번째 줄 " +
                                          std::to_string(error.column) + "번째 칸에서 잘못되었습니다 (" +
                                          error.what + ")."
                                    : jsonPath + " 는 아틀라스가 아닙니다 (" + error.what + ").";
  } else if (!GetBitmapFileDimensions(opened.atlas.picture.c_str(), &opened.pictureWidth, &opened.pictureHeight)) {
    opened.refusal = "아틀라스의 그림 " + opened.atlas.picture + " 이 없거나 읽을 수 없습니다.";
  } else if (opened.pictureWidth > kMaxBitmapSide || opened.pictureHeight > kMaxBitmapSide) {
    // Its header reads, its pixels never would: said before the budget counts it or anything is decoded.
    opened.refusal = "아틀라스의 그림 " + opened.atlas.picture + " 은 " +
                     SizeText(opened.pictureWidth, opened.pictureHeight) +
                     " 이라 너무 커서 읽을 수 없습니다. 읽을 수 있는 가장 큰 그림은 " +
                     SizeText(kMaxBitmapSide, kMaxBitmapSide) + " 입니다.";
  } else {
    // The limit is the sprite table's size, since each frame kept takes one row.
    KeepFramesInPicture(&opened.atlas, opened.pictureWidth, opened.pictureHeight, kMaxSprites);
    if (opened.atlas.frames.empty()) {
      // The remarks go into the refusal because TakeAtlas returns before it would show them
      // itself.
      opened.refusal = jsonPath + " 에는 보여 줄 프레임이 없습니다.\n" + AtlasRemarks(opened.atlas);
    }
  }
  return opened;
}

// Empty when nothing was left out or changed, and then TakeAtlas shows no message. It also
// compares this text with the earlier set's on a reload, so the same faults must give the same
// wording.
std::string AtlasRemarks(const AtlasDescription& atlas) {
  std::string text;
  if (!atlas.leftOutFrames.empty()) {
    text += "그림 밖에 있거나 크기가 0인 프레임은 뺐습니다: " + Listed(atlas.leftOutFrames) + "\n";
  }
  if (atlas.clampedDurations) text += "길이가 1~10000 ms 밖인 프레임은 그 범위로 맞췄습니다.\n";
  if (!atlas.leftOutTags.empty()) {
    text += "프레임 범위 밖의 태그는 뺐습니다: " + Listed(atlas.leftOutTags) + "\n";
  }
  if (atlas.cutToLimit) {
    text += "프레임이 " + std::to_string(atlas.framesInFile) + "개라 처음 " + std::to_string(kMaxSprites) +
            "개만 읽었습니다.\n";
  }
  return text;
}

// Adds the picture's own share, every frame's canvas at 32 bits and one more surface, the largest
// at the screen's depth. That last part leaves room for a frame held in both forms at once.
std::uint64_t AtlasSurfaceBytes(const OpenedAtlas& opened, DWORD bitsPerPixel) {
  const AtlasDescription& atlas = opened.atlas;
  std::uint64_t needed = FramesCutAheadBytes(atlas.picture);
  std::uint64_t largestSurface = 0;
  for (const AtlasFrame& frame : atlas.frames) {
    // A frame cut ahead is held at 32 bits until it is taken, then as its surface (the same memory at
    // 32 bits per pixel).
    needed += SurfaceBytes(frame.canvasWidth, frame.canvasHeight, 32);
    largestSurface = std::max(largestSurface, SurfaceBytes(frame.canvasWidth, frame.canvasHeight, bitsPerPixel));
  }
  return needed + largestSurface;
}

FRAMECUT AtlasFrameCut(const AtlasFrame& frame) {
  // The values are matched to FRAMECUT's fields by position, so their order must follow its
  // declaration.
  return FRAMECUT{frame.packed.x,       frame.packed.y, frame.PackedWidth(), frame.PackedHeight(), frame.rotated,
                  frame.canvasWidth,    frame.canvasHeight, frame.placeX,    frame.placeY};
}

std::vector<FRAMECUT> AtlasFrameCuts(const AtlasDescription& atlas) {
  std::vector<FRAMECUT> cuts;
  // No frame is skipped, so cut i belongs to the row whose source carries frame number i.
  for (const AtlasFrame& frame : atlas.frames) cuts.push_back(AtlasFrameCut(frame));
  return cuts;
}

HBITMAP DecodeAtlasPicture(const AtlasDescription& atlas) {
  // With both sizes 0 and no LR_DEFAULTSIZE the picture keeps its own size. The result is null on
  // failure; otherwise the caller must free it with DeleteObject.
  return static_cast<HBITMAP>(
      LoadImageA(nullptr, atlas.picture.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
}

void PutAtlasRows(CAnimationState& set, const AtlasDescription& atlas, const std::string& jsonPath) {
  FrameSetRows rows;
  for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
    // Every row is named after the JSON, not the picture: ReloadAtlas takes the path to open again
    // from row 0, and the frame number alone tells the rows apart.
    rows.rows.push_back({jsonPath, FrameSource{FrameSourceKind::AtlasFrame, static_cast<LONG>(i), RECT{}}});
  }
  PutSetRows(set, rows);
  for (LONG i = 0; i < set.m_fileCount; ++i) {
    // Relies on row i still being frame i after PutSetRows, and on there being no more rows than
    // frames.
    set.m_sprites[i].duration = atlas.frames[static_cast<std::size_t>(i)].milliseconds;
  }
}
