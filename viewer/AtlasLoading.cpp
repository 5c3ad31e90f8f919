// Opening an atlas: its JSON read and checked (AtlasReading.h), the picture's size and the set's
// surfaces reckoned against the memory budget from the headers alone, the picture decoded, then a row
// for each frame (its source the atlas's frame, its duration the frame's), every frame cut out of the
// one decoded picture when the rows load.
// What the atlas lacks or has too much of is said in one message; the earlier set stays when the
// atlas is refused. A change to the JSON or the picture loads the whole set again, and the T key
// steps through its tags' play lists.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "app/MainFrame.h"
#include "display/SurfaceBudget.h"
#include "platform/gdi/bitmap_file_info.h"
#include "platform/gdi/frame_cut.h"
#include "platform/gdi/gdi.h"
#include "viewer/AtlasReading.h"
#include "viewer/VantoView.h"

namespace {

constexpr char kAtlasCaption[] = "화일열기";
// Far beyond any atlas's description; a larger file is no atlas.
constexpr std::uintmax_t kMaxJsonBytes = 16u << 20;
// How many names a message lists before it says how many more.
constexpr std::size_t kNamesSaid = 8;

// The file's text; false when it is no regular file, too large or can't be read.
bool ReadText(const std::string& path, std::string* text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kMaxJsonBytes) return false;
  std::ifstream file(path, std::ios::binary);
  text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string Listed(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size() && i < kNamesSaid; ++i) {
    list += (i == 0 ? "" : ", ") + (names[i].empty() ? std::string("(이름 없음)") : names[i]);
  }
  if (names.size() > kNamesSaid) list += " 외 " + std::to_string(names.size() - kNamesSaid) + "개";
  return list;
}

// What the atlas lacks or has too much of, one line each; empty when it is whole.
std::string Remarks(const AtlasDescription& atlas) {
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

}  // namespace

LONG CVantoView::TakeAtlas(const std::string& jsonPath) {
  std::string text;
  AtlasDescription atlas;
  AtlasReadError error;
  std::string refusal;
  LONG pictureWidth = 0;
  LONG pictureHeight = 0;
  if (!ReadText(jsonPath, &text)) {
    refusal = jsonPath + " 화일을 읽을 수 없습니다.";
  } else if (!ReadAtlas(text, jsonPath, &atlas, &error)) {
    refusal = error.line > 0 ? jsonPath + " 의 JSON이 " + std::to_string(error.line) + "번째 줄 " +
                                   std::to_string(error.column) + "번째 칸에서 잘못되었습니다 (" + error.what + ")."
                             : jsonPath + " 는 아틀라스가 아닙니다 (" + error.what + ").";
  } else if (!GetBitmapFileDimensions(atlas.picture.c_str(), &pictureWidth, &pictureHeight)) {
    refusal = "아틀라스의 그림 " + atlas.picture + " 이 없거나 읽을 수 없습니다.";
  } else {
    KeepFramesInPicture(&atlas, pictureWidth, pictureHeight, kMaxSprites);
    if (atlas.frames.empty()) refusal = jsonPath + " 에는 보여 줄 프레임이 없습니다.\n" + Remarks(atlas);
  }
  if (!refusal.empty()) {
    MessageBox(refusal.c_str(), kAtlasCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }

  // The decoded picture, held while the frames are cut one at a time, and the frames' surfaces.
  const DWORD bitsPerPixel = SpriteBitsPerPixel();
  std::uint64_t needed = SurfaceBytes(pictureWidth, pictureHeight, 32) + BitmapFileDecodingBytes(atlas.picture.c_str());
  std::uint64_t largestCut = 0;
  for (const AtlasFrame& frame : atlas.frames) {
    needed += SurfaceBytes(frame.canvasWidth, frame.canvasHeight, bitsPerPixel);
    largestCut = std::max(largestCut, SurfaceBytes(frame.canvasWidth, frame.canvasHeight, 32));
  }
  if (!SpriteSetFitsMemory(needed + largestCut)) return 0;
  // Decoded now, so that a picture whose header reads but whose pixels don't leaves the earlier set.
  const HBITMAP picture = static_cast<HBITMAP>(
      LoadImageA(nullptr, atlas.picture.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  if (picture == nullptr) {
    MessageBox(("아틀라스의 그림 " + atlas.picture + " 이 없거나 읽을 수 없습니다.").c_str(), kAtlasCaption,
               MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  ReleaseAtlasPicture();
  m_atlasPicture = picture;

  // Said once for a set: reloading the same atlas with the same faults says nothing again.
  const bool reloading = m_atlasSet.Active() && m_fileCount > 0 && m_sprites[0].name == jsonPath;
  const std::string earlierRemarks = m_atlasSet.Remarks();
  ForgetAtlas();
  m_fileCount = 0;
  for (SpriteEntry& row : m_sprites) {
    row.name.clear();
    row.source = FrameSource{};
    row.duration = 0;
  }
  for (const AtlasFrame& frame : atlas.frames) {
    SpriteEntry& row = m_sprites[m_fileCount];
    row.name = jsonPath;
    row.source.kind = FrameSourceKind::AtlasFrame;
    row.source.frame = m_fileCount;
    row.duration = frame.milliseconds;
    ++m_fileCount;
  }
  m_atlasSet.Take(std::move(atlas));
  const std::string remarks = Remarks(m_atlasSet.Description());
  m_atlasSet.Said(remarks);
  if (!remarks.empty() && !(reloading && remarks == earlierRemarks)) {
    MessageBox(remarks.c_str(), kAtlasCaption, MB_OK | MB_ICONINFORMATION);
  }
  return 1;
}

LONG CVantoView::LoadAtlasRow(SpriteEntry& row) {
  const AtlasDescription& atlas = m_atlasSet.Description();
  if (!m_atlasSet.Active() || row.source.frame < 0 || row.source.frame >= static_cast<LONG>(atlas.frames.size())) {
    return 0;
  }
  // Taking the atlas decoded its picture for the load; a row loaded on its own decodes it again.
  if (m_atlasPicture == nullptr) {
    m_atlasPicture = static_cast<HBITMAP>(
        LoadImageA(nullptr, atlas.picture.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  }
  const AtlasFrame& frame = atlas.frames[static_cast<std::size_t>(row.source.frame)];
  const FRAMECUT cut{frame.packed.x,          frame.packed.y,    frame.PackedWidth(),
                     frame.PackedHeight(),    frame.rotated,     frame.canvasWidth,
                     frame.canvasHeight,      frame.placeX,      frame.placeY};
  const HBITMAP bitmap = m_atlasPicture != nullptr ? CutFrameBitmap(m_atlasPicture, cut) : nullptr;
  LPDIRECTDRAW directDraw = MainFrame()->m_screen.GetDirectDraw();
  // Keyed as the atlas's picture would be, whole.
  LPDIRECTDRAWSURFACE surface =
      directDraw != nullptr ? m_loader.LoadSurfaceFromBitmap(directDraw, bitmap, RECT{}, atlas.picture.c_str()) : nullptr;
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (surface == nullptr) return 0;
  if (row.surface != nullptr) row.surface->Release();
  row.surface = surface;
  row.width = m_loader.GetSurfaceWidth(surface);
  row.height = m_loader.GetSurfaceHeight(surface);
  return 1;
}

void CVantoView::ReloadAtlas() {
  if (m_fileCount == 0) return;
  const std::string jsonPath = m_sprites[0].name;
  const SpriteEntry& shown = CurrentSprite();
  const std::string shownFrame =
      m_atlasSet.Description().frames.at(static_cast<std::size_t>(shown.source.frame)).name;
  const std::string playing = m_atlasSet.PlayingName() != nullptr ? m_atlasSet.PlayingName() : "";
  const LONG animating = m_animating;
  const LONG delayChosen = m_delayChosen;
  const PlayMode mode = m_atlasSet.PlayingTag() != nullptr ? m_modeBeforeTags : m_playOrder.Mode();
  if (TakeAtlas(jsonPath) == 0) return;
  LoadSprites();
  m_playOrder.SetMode(mode);
  m_delayChosen = delayChosen;
  if (!playing.empty()) {
    m_atlasSet.PlayTagNamed(playing);
    if (m_atlasSet.PlayingTag() != nullptr) ShowAtlasPlayList();
  }
  for (LONG position = 0; position < m_playList.count; ++position) {
    const SpriteEntry& row = m_sprites[m_playList.entries[position]];
    const AtlasFrame& frame = m_atlasSet.Description().frames.at(static_cast<std::size_t>(row.source.frame));
    if (frame.name == shownFrame) {
      m_playList.cursor = position;
      break;
    }
  }
  m_animating = animating;
}

void CVantoView::StepAtlasTag() {
  if (!m_atlasSet.Active() || m_atlasSet.TagCount() == 0) return;
  if (m_atlasSet.PlayingTag() == nullptr) m_modeBeforeTags = m_playOrder.Mode();
  m_atlasSet.StepTag();
  ShowAtlasPlayList();
}

void CVantoView::ShowAtlasPlayList() {
  const TagPlayList* tag = m_atlasSet.PlayingTag();
  m_playList.cursor = 0;
  if (tag == nullptr) {
    m_playList.count = m_fileCount;
    for (LONG i = 0; i < m_fileCount; ++i) m_playList.entries[i] = i;
    m_playOrder.SetMode(m_modeBeforeTags);
    return;
  }
  m_playList.count = static_cast<LONG>(tag->rows.size());
  std::copy(tag->rows.begin(), tag->rows.end(), m_playList.entries);
  m_playOrder.SetMode(tag->mode);
}

void CVantoView::ForgetAtlas() {
  if (m_atlasSet.PlayingTag() != nullptr) m_playOrder.SetMode(m_modeBeforeTags);
  m_atlasSet.Clear();
}

void CVantoView::ReleaseAtlasPicture() {
  if (m_atlasPicture != nullptr) DeleteObject(m_atlasPicture);
  m_atlasPicture = nullptr;
}
