// Files and folders dropped on the view or named by --open: opened as if chosen in the open dialog,
// each standing for what SpriteFilesNamedBy says (a file for itself, a folder for the frame files the
// dialog lists in it, and with --recursive those of its sub-folders), each file once; or one numbered
// frame for its sequence, shown at that frame. A drop with no such file changes nothing. The set then
// shows at once: the window asks to be the active one, and while it is not, the new set's first frame
// is composed anyway.
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "platform/win32/user.h"
#include "viewer/SpriteFileNames.h"
#include "viewer/VantoView.h"

namespace {

std::string DroppedPath(HDROP drop, UINT index) {
  std::string path(DragQueryFileA(drop, index, nullptr, 0), '\0');
  DragQueryFileA(drop, index, path.data(), static_cast<UINT>(path.size() + 1));
  return path;
}

}  // namespace

void CVantoView::OnDropFiles(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; i < count; ++i) paths.push_back(DroppedPath(drop, i));
  OpenFilesAndFolders(paths, SubFolders::Left);
}

void CVantoView::OpenFilesAndFolders(const std::vector<std::string>& paths, SubFolders subFolders) {
  ShowOpenedNames(SpriteFilesNamedBy(paths, subFolders), "");
}

void CVantoView::OpenFrameSequence(const std::string& frame, SubFolders subFolders) {
  const std::vector<std::string> sequence = SpriteSequenceOf(frame);
  ShowOpenedNames(sequence.empty() ? SpriteFilesNamedBy({frame}, subFolders) : sequence, frame);
}

void CVantoView::ShowOpenedNames(const std::vector<std::string>& names, const std::string& first) {
  if (names.empty()) return;
  if (TakeSpriteNames(names) == 0) return;
  LoadSprites();
  // The first of the file's rows, should it have several.
  for (LONG position = 0; position < m_playList.count; ++position) {
    if (m_sprites[m_playList.entries[position]].name == first) {
      StepTo(position);
      break;
    }
  }
  CMainFrame* frame = MainFrame();
  SetForegroundWindow(frame->m_hWnd);
  if (frame->m_appActive == 0) ComposeFrame();
}
