// CVantoView: the single view. Holds the animation state (sprite table, play list, delay, flags), the
// overlay font and the bitmap loader; composes one frame per idle call (RenderFrame.cpp), loads the
// chosen or dropped files (SpriteLoading.cpp, SpriteDropping.cpp), reloads the files that change on
// disk (FrameReloading.cpp) and handles the animation keys and the menu commands routed to it. It
// owns its font, every surface in its table and the watch over the set's files and releases them
// explicitly, never in its destructor. It reaches the main frame as the application's main window.
#pragma once

#include <string>
#include <vector>

#include "display/OverlayFont.h"
#include "display/SurfaceLoader.h"
#include "platform/framework/document/view.h"
#include "platform/win32/file_watch.h"
#include "viewer/AnimationState.h"

class CMainFrame;

class CVantoView : public CView, public CAnimationState {
  DECLARE_DYNCREATE(CVantoView)

 public:
  CVantoView();
  ~CVantoView() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The base, then the overlay font (height 16) and the initial animation state.
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;  // nothing: frames reach the window through the display screen

  // One frame: 1 when composed and presented, 0 when the application is inactive (nothing done).
  LONG RenderFrame();
  // Every surface released and the state emptied, then the font deleted. A second run does nothing.
  void ReleaseResources();

  // File selection: 1 when the user confirmed and the names were collected, 0 when nothing changed.
  LONG ChooseSpriteFiles();
  // The names into the table as a confirmed selection leaves them: 1; or 0, with a message and nothing
  // changed, when there are more than the table holds or their surfaces would not fit the memory
  // budget. Every way of choosing files ends here.
  LONG TakeSpriteNames(const std::vector<std::string>& names);
  // Sorts the chosen names byte-wise, loads every file and pauses on the first frame, then follows
  // the files on disk. Returns 1.
  LONG LoadSprites();
  // The row's file loaded as the open command loads each file: 1 when its new surface, width and
  // height replaced the row's (the old surface released); 0, the row untouched, when it can't be.
  LONG LoadSpriteRow(SpriteEntry& row);
  // Takes the names and, when they are taken, loads them: the open command after its dialog.
  void OpenSpriteFiles(const std::vector<std::string>& names);
  // Opens what these files and folders stand for, as a drop on the view does (SpriteDropping.cpp).
  void OpenFilesAndFolders(const std::vector<std::string>& paths);

  // Following the loaded set's files: the rows whose files changed and settled are reloaded before
  // the next frame is composed, which happens only while the application is active.
  void WatchSpriteFiles();  // the rows that hold a name; an earlier watch ends
  void StopWatchingSpriteFiles();
  void ReloadChangedSprites();

  COverlayFont m_font;
  CSurfaceLoader m_loader;
  HFILEWATCH m_spriteWatch = nullptr;   // owned; null while no set is followed
  LONG m_changedRows[kMaxSprites] = {};  // 1 where the row's file changed and is not reloaded yet

  // Command handlers. A command that runs a dialog is defined beside that dialog, in
  // dialogs/<Name>Command.cpp; the others in viewer/.
  void OnFileLoad();
  void OnFileQuit();       // dialogs/ExitCommand.cpp
  void OnFuncDelay();      // dialogs/DelayCommand.cpp
  void OnFuncFrameEdit();  // dialogs/FrameEditCommand.cpp
  void OnFuncReset();

 protected:
  void DrawOverlay();
  // TRUE when the surfaces of these files fit the memory budget; else FALSE after saying so.
  BOOL SpriteSetFitsMemory(const std::vector<std::string>& names);
  // The main frame when it is there: the application's main window, else the frame holding the view.
  CMainFrame* MainFrame() const;

  void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  void OnDropFiles(HDROP drop);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()
};
