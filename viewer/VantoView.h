// CVantoView: the single view. Holds the animation state (sprite table, play list, delay, flags), the
// overlay font and the bitmap loader; composes one frame per idle call (RenderFrame.cpp), loads the
// chosen or dropped files as rows of frames (SpriteLoading.cpp, SpriteDropping.cpp, LoadedRows.cpp,
// AtlasLoading.cpp, the rows' surfaces by SetRowLoading.h: frame files, animated files' frames,
// sheets' cells, atlases' frames), has the files that change on disk reloaded (its CFrameReloads)
// and handles the animation keys, the artist's view's keys and mouse (ViewKeys.cpp, drawn by
// ViewComposition.cpp), the checks' keys and pointer (drawn by CheckComposition.cpp) and the menu
// commands routed to it. It owns its font, every surface in its table, the onion skin's tinted copy
// and the watch over the set's files and releases them explicitly, never in its destructor. It reaches the main frame as the application's main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/OverlayFont.h"
#include "display/SurfaceLoader.h"
#include "display/TintedGhost.h"
#include "platform/framework/document/view.h"
#include "platform/gdi/frames_cut_ahead.h"
#include "viewer/FrameSourceReader.h"
#include "viewer/AnimationState.h"
#include "viewer/AtlasSet.h"
#include "viewer/FrameReloads.h"
#include "viewer/SetRowLoading.h"
#include "viewer/SheetGrid.h"
#include "viewer/SpriteFileNames.h"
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
  // The same with each picture sliced by this grid (none: not sliced); a picture that is no whole
  // grid refuses the set with a message naming the sizes. `again`: the set loaded again, which does
  // not repeat that frames past the 100 are left out.
  LONG TakeSlicedNames(const std::vector<std::string>& names, const SheetGrid& grid, BOOL again = FALSE);
  // Sorts the chosen names byte-wise (or by the numbers in them, when the view asks for that), follows
  // the files on disk from then on, loads every file and pauses on the first frame. Returns 1.
  LONG LoadSprites();
  // The names' order switched between byte-wise and by number, and the loaded set put in the new
  // order: the play list keeps its frames, the cursor its frame.
  void ToggleNameOrder();
  // The row's file loaded as the open command loads each file: 1 when its new surface, width and
  // height replaced the row's (the old surface released); 0, the row untouched, when it can't be.
  LONG LoadSpriteRow(SpriteEntry& row);
  // Where the rows' surfaces come from: the display screen's DirectDraw object, the view's loader and
  // reader, the atlas, its frames being cut and its picture when the set is one.
  RowSources RowSourcesOfView();
  // An atlas's JSON file into the table, as TakeSpriteNames takes names: a row for each of its frames
  // (AtlasLoading.cpp). 1; or 0, with a message and nothing changed, when the file is no atlas, its
  // picture can't be read, no frame is left or the set would not fit the memory budget.
  LONG TakeAtlas(const std::string& jsonPath);
  // The atlas read again after its JSON or picture changed, at the same frame and tag where they are
  // still there; the earlier set kept when it no longer reads.
  void ReloadAtlas();
  // The T key: the next of an atlas's play lists (all frames, each tag).
  void StepAtlasTag();
  // No atlas any more: the play order a tag set goes back to what it was.
  void ForgetAtlas();
  // The atlas's frames being cut and its decoded picture given back once its rows are loaded (or the
  // view goes).
  void ReleaseAtlasPicture();
  // That the atlas's picture is missing or can't be read.
  void SayAtlasPictureUnreadable(const AtlasDescription& atlas);
  // The set loaded again from its files, as when a file of several rows or an atlas's file changed:
  // the position and whether it plays kept, as far as the new set has it; nothing changes when it is
  // refused.
  void ReloadSet();
  // Takes the names and, when they are taken, loads them: the open command after its dialog.
  void OpenSpriteFiles(const std::vector<std::string>& names);
  // Opens what these files and folders stand for, as a drop on the view does (SpriteDropping.cpp), with
  // or without the frame files of the folders' sub-folders.
  void OpenFilesAndFolders(const std::vector<std::string>& paths, SubFolders subFolders);
  // Opens the numbered sequence this frame file belongs to, shown at the named frame, paused; a path
  // that is no numbered frame file opens as OpenFilesAndFolders opens it.
  void OpenFrameSequence(const std::string& frame, SubFolders subFolders);

  // The artist's view: a key of its table acts on the settings or the main frame's windows.
  void ApplyViewKey(UINT key);
  void ZoomBy(LONG steps);  // one step in (positive) or out
  void CycleBackground();   // the next background, its backdrop made on the display screen
  void TogglePixelExact();
  void ToggleFullScreen();
  // S: a loaded one-picture set sliced as a sprite sheet by the grid its dialog confirms
  // (dialogs/SheetCommand.cpp).
  void SliceSheet();
  // E: what plays written to a file by the format, zoom and background its dialog confirms and the
  // name the save dialog gives (dialogs/ExportCommand.cpp).
  void ExportWhatPlays();
  void LeaveFullScreen();
  // A menu command, routed from the main frame as its menu sends it.
  void RunCommand(UINT command);

  COverlayFont m_font;
  CSurfaceLoader m_loader;
  SheetGrid m_sheetGrid;  // --sheet: every picture opened is sliced by it
  SheetGrid m_setGrid;    // the grid the loaded set was sliced with, which a reload slices by again
  CFrameSourceReader m_sourceReader;  // the animated file being read while a set loads
  CTintedGhost m_tintedGhost;  // the onion skin's tinted neighbours, drawn one after the other
  CViewSettings m_view;
  CViewChecks m_checks;
  CFrameReloads m_reloads;             // follows the loaded set's files from its load to a reset
  CAtlasSet m_atlasSet;                // the loaded set's atlas, when it comes from one
  // From taking an atlas to the end of its rows' load: its frames cut out of its picture as it decodes.
  std::unique_ptr<CFramesCutAhead> m_atlasFrames;
  HBITMAP m_atlasPicture = nullptr;    // owned, decoded whole for a row of an atlas loaded on its own
  PlayMode m_modeBeforeTags = PlayMode::Forward;  // the play order to go back to after the tags
  LONG m_saidChangesShowSlowly = 0;    // 1 once the program said that files are checked slowly
  LONG m_showOrderHint = 0;            // 1 while the overlay says how to order the set by number
  LONG m_saidOrderHint = 0;            // 1 once it was said

  // Command handlers. A command that runs a dialog is defined beside that dialog, in
  // dialogs/<Name>Command.cpp; the others in viewer/.
  void OnFileLoad();
  void OnFileQuit();       // dialogs/ExitCommand.cpp
  void OnFuncDelay();      // dialogs/DelayCommand.cpp
  void OnFuncFrameEdit();  // dialogs/FrameEditCommand.cpp
  void OnFuncReset();

 protected:
  void DrawOverlay();
  // The current sprite as the view's settings show it: zoomed, with its transparency, over the faint
  // pictures of the frames shown before and after it (ViewComposition.cpp).
  void DrawSpriteView(CDisplayScreen& screen, LPDIRECTDRAWSURFACE sprite, LONG width, LONG height);
  // One neighbour of the current frame faint where the view places it, tinted unless kUntinted;
  // nothing without one.
  static constexpr COLORREF kUntinted = CLR_INVALID;
  void DrawGhost(CDisplayScreen& screen, const SpriteEntry* neighbour, COLORREF tint);
  // The checks that are on, over the current frame (CheckComposition.cpp); nothing when none is.
  void DrawChecks(CDisplayScreen& screen);
  // The help panel: every key of the view's table with its text, over the picture.
  void DrawHelpPanel(CDisplayScreen& screen);
  POINT PicturePerWindowPixel() const;
  // The table's first m_fileCount rows, whole, in the order of their names that the view shows; the
  // rows of one file keep their order.
  void SortRowsByName();
  // Opens these names and shows the one named `first` (none: the first frame).
  void ShowOpenedNames(const std::vector<std::string>& names, const std::string& first);
  // TRUE when surfaces of this many bytes fit the memory budget; else FALSE after saying so.
  BOOL SpriteSetFitsMemory(std::uint64_t needed);
  // The play list the atlas set plays (all frames or its tag), from its start.
  void ShowAtlasPlayList();
  // The back surface's bits per pixel, which the sprites' surfaces share; 32 before there is one.
  DWORD SpriteBitsPerPixel() const;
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
