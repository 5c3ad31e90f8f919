// CVantoView: the single view. Holds the animation state (sprite table, play list, delay, flags), the
// overlay font and the bitmap loader; composes one frame per idle call (RenderFrame.cpp), loads the
// chosen or dropped files (SpriteLoading.cpp, SpriteDropping.cpp), reloads the files that change on
// disk (FrameReloading.cpp) and handles the animation keys, the artist's view's keys and mouse
// (ViewKeys.cpp, drawn by ViewComposition.cpp), the checks' keys and pointer (drawn by
// CheckComposition.cpp) and the menu commands routed to it. It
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
#include "viewer/ViewChecks.h"
#include "viewer/ViewSettings.h"

class CDisplayScreen;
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

  // One frame: 1 when composed and presented, 0 when the application is inactive (nothing done but
  // holding the watch over the set's files until a frame is composed again).
  LONG RenderFrame();
  // One frame composed and presented, whether or not the application is active.
  void ComposeFrame();
  // Every surface released and the state emptied, then the font deleted. A second run does nothing.
  void ReleaseResources();

  // File selection: 1 when the user confirmed and the names were collected, 0 when nothing changed.
  LONG ChooseSpriteFiles();
  // The names into the table as a confirmed selection leaves them: 1; or 0, with a message and nothing
  // changed, when there are more than the table holds or their surfaces would not fit the memory
  // budget. Every way of choosing files ends here.
  LONG TakeSpriteNames(const std::vector<std::string>& names);
  // Sorts the chosen names byte-wise, follows the files on disk from then on, loads every file and
  // pauses on the first frame. Returns 1.
  LONG LoadSprites();
  // The row's file loaded as the open command loads each file: 1 when its new surface, width and
  // height replaced the row's (the old surface released); 0, the row untouched, when it can't be.
  LONG LoadSpriteRow(SpriteEntry& row);
  // Takes the names and, when they are taken, loads them: the open command after its dialog.
  void OpenSpriteFiles(const std::vector<std::string>& names);
  // Opens what these files and folders stand for, as a drop on the view does (SpriteDropping.cpp).
  void OpenFilesAndFolders(const std::vector<std::string>& paths);

  // Following the loaded set's files (FrameReloading.cpp): the rows whose files changed and settled
  // are decoded again on the decode-ahead workers, and each is put in its row before a frame is
  // composed once it is ready, which happens only while the application is active.
  void WatchSpriteFiles();  // the rows that hold a name; an earlier watch ends
  void StopWatchingSpriteFiles();  // also drops the reloads under way
  void ReloadChangedSprites();

  // The artist's view: a key of its table acts on the settings or the main frame's windows.
  void ApplyViewKey(UINT key);
  void ZoomBy(LONG steps);  // one step in (positive) or out
  void CycleBackground();   // the next background, its backdrop made on the display screen
  void TogglePixelExact();
  void ToggleFullScreen();
  void LeaveFullScreen();

  COverlayFont m_font;
  CSurfaceLoader m_loader;
  CViewSettings m_view;
  CViewChecks m_checks;
  HFILEWATCH m_spriteWatch = nullptr;   // owned; null while no set is followed
  LONG m_changedRows[kMaxSprites] = {};  // 1 where the row's file changed and its reload has not begun
  std::vector<LONG> m_reloadRows;        // the rows being decoded again, in the order they are put back
  std::size_t m_reloadsDone = 0;         // of m_reloadRows
  LONG m_saidReloadTooLarge = 0;         // 1 once the set's reloads were refused for memory
  LONG m_saidChangesShowSlowly = 0;      // 1 once the program said that files are checked slowly

  // Command handlers. A command that runs a dialog is defined beside that dialog, in
  // dialogs/<Name>Command.cpp; the others in viewer/.
  void OnFileLoad();
  void OnFileQuit();       // dialogs/ExitCommand.cpp
  void OnFuncDelay();      // dialogs/DelayCommand.cpp
  void OnFuncFrameEdit();  // dialogs/FrameEditCommand.cpp
  void OnFuncReset();

 protected:
  void DrawOverlay();
  // The current sprite as the view's settings show it: zoomed, with its transparency, over the
  // previous entry's faint picture (ViewComposition.cpp).
  void DrawSpriteView(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height);
  // The checks that are on, over the current frame (CheckComposition.cpp); nothing when none is.
  void DrawChecks(CDisplayScreen& screen);
  // The help panel: every key of the view's table with its text, over the picture.
  void DrawHelpPanel(CDisplayScreen& screen);
  LONG PicturePerWindowPixel() const;
  // TRUE when the surfaces of these files fit the memory budget; else FALSE after saying so.
  BOOL SpriteSetFitsMemory(const std::vector<std::string>& names);
  // The back surface's bits per pixel, which the sprites' surfaces share; 32 before there is one.
  DWORD SpriteBitsPerPixel() const;
  // The changed rows handed to the workers, those that fit the memory budget; the next ready one put
  // in its row.
  void BeginReloads();
  void PutBackNextReload();
  // The main frame when it is there: the application's main window, else the frame holding the view.
  CMainFrame* MainFrame() const;

  void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  void OnLButtonDown(UINT keys, POINT point);
  void OnLButtonUp(UINT keys, POINT point);
  void OnMouseMove(UINT keys, POINT point);
  void OnMouseLeave();
  // The pointer's place for the checks, and the window asked to say when it leaves.
  void NotePointer(POINT point);
  BOOL OnMouseWheel(UINT keys, short delta, POINT point);
  void OnDropFiles(HDROP drop);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()
};
