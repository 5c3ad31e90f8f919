// The files behind a set's rows: an animated file open and read forward, skipped frames decoded and
// let go; one picture kept.
#include "viewer/FrameSourceReader.h"

#include "viewer/AnimationState.h"

HBITMAP CFrameSourceReader::Read(const std::string& path, LONG frame, UINT* milliseconds) {
  // After frame 5 is read m_next is 6: asking for 6 reads straight on, while asking for 3 opens
  // the file again and decodes 0 to 2 first.
  if (m_file == nullptr || m_path != path || frame < m_next) {
    // This also deletes the kept picture, so a handle got from Picture ends here.
    Close();
    ANIMATIONINFO info;
    BOOL still = FALSE;
    std::string reason;
    m_file = OpenAnimationFile(path.c_str(), kMaxSprites, &info, &still, &reason);
    if (m_file == nullptr) return nullptr;
    m_path = path;
    m_next = 0;
  }
  std::string reason;
  for (; m_next < frame; ++m_next) {
    UINT skipped = 0;
    HBITMAP bitmap = ReadAnimationFrame(m_file, &skipped, &reason);
    if (bitmap == nullptr) return nullptr;
    DeleteObject(bitmap);
  }
  HBITMAP bitmap = ReadAnimationFrame(m_file, milliseconds, &reason);
  // Only a frame that was read counts, so m_next stays on one that failed.
  if (bitmap != nullptr) ++m_next;
  return bitmap;
}

// The handle stays the reader's: it lasts until Close or a call for another path, and until then a
// rewritten file is not read again.
HBITMAP CFrameSourceReader::Picture(const std::string& path) {
  if (m_picture != nullptr && m_picturePath == path) return m_picture;
  if (m_picture != nullptr) DeleteObject(m_picture);
  m_picture = static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  // A failed load leaves no path, so the next call tries the file again.
  m_picturePath = m_picture != nullptr ? path : std::string();
  return m_picture;
}

void CFrameSourceReader::Close() {
  if (m_picture != nullptr) DeleteObject(m_picture);
  m_picture = nullptr;
  m_picturePath.clear();
  CloseAnimationFile(m_file);
  m_file = nullptr;
  m_path.clear();
  m_next = 0;
}

bool ShowsDefaultPictureWhenDamaged(const std::string& path) {
  ANIMATIONINFO info;
  BOOL still = FALSE;
  std::string reason;
  HANIMATION file = OpenAnimationFile(path.c_str(), 1, &info, &still, &reason);
  CloseAnimationFile(file);
  // The handle is already closed and only tested for null, which keeps info from being read after
  // a failed open.
  return file != nullptr && info.defaultPicture == TRUE;
}
