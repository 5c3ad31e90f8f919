// Opening an atlas: its JSON read and checked (AtlasReading.h), the picture's size and the set's
// surfaces reckoned against the memory budget from the headers alone, the picture's file read and
// checked, then a row for each frame (its source the atlas's frame, its duration the frame's), the
// frames cut out of the picture while it decodes when the rows load (frames_cut_ahead.h).
// What the atlas lacks or has too much of is said in one message; the earlier set stays when the
// atlas is refused. A change to the JSON or the picture loads the whole set again, keeping the frame
// shown, the tag playing, the play list the user chose and the speed keys' scaling; the T key steps
// through its tags' play lists.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "viewer/AtlasOpening.h"
#include "viewer/PlayListKeeping.h"
#include "viewer/VantoView.h"

namespace {

constexpr char kAtlasCaption[] = "화일열기";

}  // namespace

LONG CVantoView::TakeAtlas(const std::string& jsonPath) {
  OpenedAtlas opened = OpenAtlasFile(jsonPath);
  if (!opened.refusal.empty()) {
    MessageBox(opened.refusal.c_str(), kAtlasCaption, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!SpriteSetFitsMemory(AtlasSurfaceBytes(opened, SpriteBitsPerPixel()))) return 0;
  // Read now, so that a picture whose header reads but whose file doesn't (its chunks, or its pixels
  // where it decodes whole) leaves the earlier set.
  auto frames = std::make_unique<CFramesCutAhead>(opened.atlas.picture, AtlasFrameCuts(opened.atlas));
  if (!frames->Readable()) {
    SayAtlasPictureUnreadable(opened.atlas);
    return 0;
  }
  ReleaseAtlasPicture();
  m_atlasFrames = std::move(frames);

  // Said once for a set: reloading the same atlas with the same faults says nothing again.
  const bool reloading = m_atlasSet.Active() && m_fileCount > 0 && m_sprites[0].name == jsonPath;
  const std::string earlierRemarks = m_atlasSet.Remarks();
  ForgetAtlas();
  PutAtlasRows(*this, opened.atlas, jsonPath);
  m_atlasSet.Take(std::move(opened.atlas));
  const std::string remarks = AtlasRemarks(m_atlasSet.Description());
  m_atlasSet.Said(remarks);
  if (!remarks.empty() && !(reloading && remarks == earlierRemarks)) {
    MessageBox(remarks.c_str(), kAtlasCaption, MB_OK | MB_ICONINFORMATION);
  }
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
  const LONG durationSteps = m_durationSteps;
  const bool chosenPlayList = !PlaysAsLoaded(*this, m_atlasSet.PlayingTag());
  const std::vector<std::string> played = PlayedFrameNames(*this, &m_atlasSet.Description());
  const PlayMode mode = m_atlasSet.PlayingTag() != nullptr ? m_modeBeforeTags : m_playOrder.Mode();
  if (TakeAtlas(jsonPath) == 0) return;
  LoadSprites();
  m_playOrder.SetMode(mode);
  m_delayChosen = delayChosen;
  if (!playing.empty()) {
    m_atlasSet.PlayTagNamed(playing);
    if (m_atlasSet.PlayingTag() != nullptr) ShowAtlasPlayList();
  }
  ScaleDurationsAgain(durationSteps);
  if (chosenPlayList) PlayFramesNamed(*this, &m_atlasSet.Description(), played);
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

void CVantoView::SayAtlasPictureUnreadable(const AtlasDescription& atlas) {
  MessageBox(("아틀라스의 그림 " + atlas.picture + " 이 없거나 읽을 수 없습니다.").c_str(), kAtlasCaption,
             MB_OK | MB_ICONEXCLAMATION);
}

void CVantoView::ReleaseAtlasPicture() {
  m_atlasFrames.reset();
  if (m_atlasPicture != nullptr) DeleteObject(m_atlasPicture);
  m_atlasPicture = nullptr;
}
