// CVantoView: the single view. Holds the animation state (sprite table, play list, delay, flags), the
// overlay font and the bitmap loader; composes one frame per idle call (RenderFrame.cpp), loads the
// chosen files (SpriteLoading.cpp) and handles the animation keys and the menu commands routed to
// it. It owns its font and every surface in its table and releases them explicitly, never in its
// destructor. It reaches the main frame as the application's main window.
#pragma once

#include <string>
#include <vector>

#include "display/OverlayFont.h"
#include "display/SurfaceLoader.h"
#include "platform/framework/document/view.h"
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
  // A chosen set into the table as the next set to load: 1; or 0 with a message, nothing changed, when
  // it has more than 100 names or its surfaces would not fit the memory budget.
  LONG TakeSpriteNames(const std::vector<std::string>& names);
  // Sorts the chosen names byte-wise, loads every file and pauses on the first frame. Returns 1.
  LONG LoadSprites();
  // One file into row i: its index, surface (colour-keyed), width and height. The row holds no surface.
  void LoadSpriteRow(LONG i, LPDIRECTDRAW directDraw);

  COverlayFont m_font;
  CSurfaceLoader m_loader;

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
  void OnDestroy();

  DECLARE_MESSAGE_MAP()
};
