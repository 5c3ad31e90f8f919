// CVantoView as an object: creation, initial update, release, the animation keys, the screen reset
// and the routing of its commands and messages. It takes dropped files from its first update on.
#include "viewer/VantoView.h"

#include "app/MainFrame.h"
#include "platform/framework/application/win_app.h"
#include "platform/win32/user.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CVantoView, CView)

BEGIN_MESSAGE_MAP(CVantoView, CView)
  ON_COMMAND(ID_FILE_LOAD, OnFileLoad)
  ON_COMMAND(ID_FILE_QUIT, OnFileQuit)
  ON_COMMAND(ID_FUNC_DELAY, OnFuncDelay)
  ON_COMMAND(ID_FUNC_FRAMEEDIT, OnFuncFrameEdit)
  ON_COMMAND(ID_FUNC_RESET, OnFuncReset)
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_DROPFILES()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr LONG kFontHeight = 16;

}  // namespace

CVantoView::CVantoView()
    : m_reloads(
          *this, [this](SpriteEntry& row) { LoadSpriteRow(row); }, [this] { return SpriteBitsPerPixel(); },
          [this] { ReloadSet(); }) {}

// Releasing is ReleaseResources' job, run before the view goes.
CVantoView::~CVantoView() = default;

BOOL CVantoView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CVantoView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  m_font.CreateOverlayFont(kFontHeight, 0);
  InitAnimationState();
  DragAcceptFiles(TRUE);
}

void CVantoView::OnDraw(CDC*) {}

void CVantoView::ReleaseResources() {
  m_checks.ReleaseFrames();
  m_reloads.Stop();
  ForgetAtlas();
  ReleaseAtlasPicture();
  ResetAnimationState();
  m_tintedGhost.Release();
  m_font.DeleteOverlayFont();
}

CMainFrame* CVantoView::MainFrame() const {
  // The main window is the frame holding the view, except while start-up has not made it the main
  // window yet (a document that could not be opened destroys the frame before that).
  CWnd* main = AfxGetMainWnd();
  return static_cast<CMainFrame*>(main != nullptr ? main : GetParentFrame());
}

void CVantoView::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  ApplyKey(key);
  ApplyViewKey(key);
  m_checks.ApplyKey(key, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, GetKeyState(VK_CONTROL) < 0 ? 1 : 0);
  CView::OnKeyDown(key, repeatCount, flags);
}

void CVantoView::OnFuncReset() {
  m_checks.ReleaseFrames();
  m_reloads.Stop();
  ForgetAtlas();
  ResetAnimationState();
}

void CVantoView::OnDestroy() {
  CView::OnDestroy();
  ReleaseResources();
  if (CMainFrame* frame = MainFrame()) frame->ReleaseScreen();
}
