// CFrameWnd: window creation from the resource, the view inside it, the command route and the
// greying of menu items, and closing through the document.
#include "platform/framework/windows/frame_wnd.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/framework/document/doc_template.h"
#include "platform/framework/document/document.h"
#include "platform/framework/internal/framework_windows.h"
#include "platform/framework/internal/resource_icons.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/document/view.h"
#include "platform/framework/application/win_app.h"

namespace {

// CreateView gives the view this id and InitialUpdateFrame finds the view again by it, so both
// must keep using the same value.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;  // the control id of a frame's view

}  // namespace

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  {WM_INITMENUPOPUP, 0, 0, MessageSignature::Void, static_cast<AFX_PMSG>(&ThisClass::UpdateMenuStates)},
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  const char* description = platform::FindStringResource(static_cast<int>(resourceId));
  const std::string fields = description != nullptr ? description : "";
  // The title is the part before the first newline: "Draw\nPlan" gives "Draw". Without a newline
  // find returns npos and the whole string is taken; a missing resource gives an empty title.
  m_strTitle = fields.substr(0, fields.find('\n'));

  CREATESTRUCT cs;
  // The context travels as an untyped pointer and OnCreate casts it back, so it must be a
  // CCreateContext or null.
  cs.lpCreateParams = context;
  cs.hMenu = platform::LoadMenuResource(static_cast<int>(resourceId));
  cs.hwndParent = parent != nullptr ? parent->m_hWnd : nullptr;
  cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = m_strTitle.c_str();
  if (!PreCreateWindow(cs)) {
    // No window exists yet, so Detach will not run this cleanup. It deletes the frame, and no
    // member may be touched after it.
    PostNcDestroy();
    return FALSE;
  }
  // Read back from cs so that style changes made by a PreCreateWindow override count, and stored
  // before the creation because a failed one leaves no frame to write to.
  m_frameStyle = static_cast<DWORD>(cs.style);
  return platform::CreateFrameWindow(*this, cs, platform::IconFromResource(static_cast<int>(resourceId))) != nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // A derived class that has already chosen a class name keeps it when it calls this base version.
  if (cs.lpszClass == nullptr) cs.lpszClass = "VantoFrame";
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  // A result of -1 for WM_CREATE refuses the window; 0 lets the creation go on.
  return OnCreateClient(cs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // Having no view to create counts as success, so a frame without a context still opens, with an
  // empty client area.
  if (context == nullptr || context->m_pNewViewClass == nullptr) return TRUE;
  return CreateView(context) != nullptr ? TRUE : FALSE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context) {
  CObject* object = context->m_pNewViewClass->CreateObject();
  // The class comes from the context, so its kind is checked before the static_cast below. The
  // delete also covers the null case, where it does nothing.
  if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CView))) {
    std::fprintf(stderr, "CFrameWnd: %s is not a view class that can be created\n",
                 context->m_pNewViewClass->m_lpszClassName);
    delete object;
    return nullptr;
  }
  auto* view = static_cast<CView*>(object);
  // A view that fails to be created has deleted itself.
  return view->Create(WS_CHILD | WS_VISIBLE, this, AFX_IDW_PANE_FIRST, context) ? view : nullptr;
}

void CFrameWnd::SetActiveView(CView* view) {
  m_pViewActive = view;
  if (view != nullptr) view->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pViewActive != nullptr ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // A view that was made active earlier is kept. The cast relies on the pane id belonging to a
  // CView; a null result stays null.
  if (m_pViewActive == nullptr) SetActiveView(static_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST)));
  if (m_pViewActive != nullptr) m_pViewActive->OnInitialUpdate();
  OnUpdateFrameTitle();
  if (makeVisible) {
    CWinApp* app = AfxGetApp();
    ActivateFrame(app != nullptr ? app->m_nCmdShow : -1);
  }
}

void CFrameWnd::ActivateFrame(int showCommand) {
  ShowWindow(showCommand == -1 ? SW_SHOW : showCommand);
  if (m_hWnd != nullptr && m_hWnd->window) {
    m_hWnd->window->raise();
    m_hWnd->window->activateWindow();
  }
}

void CFrameWnd::OnUpdateFrameTitle() {
  if ((m_frameStyle & FWS_ADDTOTITLE) == 0) return;
  const CDocument* document = GetActiveDocument();
  // With document title "Plan" and frame title "Draw" the caption is "Plan - Draw"; without an
  // active document it is "Draw".
  const std::string caption = document != nullptr ? document->GetTitle() + " - " + m_strTitle : m_strTitle;
  SetWindowText(caption.c_str());
}

std::array<CCmdTarget*, 4> CFrameWnd::CommandRoute() {
  // Built anew on each call, so it follows the current active view. Entries may be null, and
  // callers must skip them.
  return {m_pViewActive, GetActiveDocument(), this, AfxGetApp()};
}

BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code) {
  // The first target that handles the command ends the walk, so a view's handler hides one for the
  // same id in the document, frame or application.
  for (CCmdTarget* target : CommandRoute()) {
    if (target == nullptr) continue;
    // The frame's own step is its message table, not this override again.
    const BOOL handled = target == this ? CCmdTarget::OnCmdMsg(id, code) : target->OnCmdMsg(id, code);
    if (handled) return TRUE;
  }
  return FALSE;
}

BOOL CFrameWnd::HasCommandHandler(UINT id) {
  for (const CCmdTarget* target : CommandRoute()) {
    // This only looks in the message tables and runs no handler, so a command handled solely
    // inside an OnCmdMsg override would not count here.
    if (target != nullptr && target->FindMessageEntry(WM_COMMAND, 0, id) != nullptr) return TRUE;
  }
  return FALSE;
}

void CFrameWnd::UpdateMenuStates() {
  platform::UpdateMenuCommands(m_hWnd, [this](int command) { return HasCommandHandler(static_cast<UINT>(command)) != FALSE; });
}

void CFrameWnd::OnDestroy() { CWnd::OnDestroy(); }

void CFrameWnd::OnClose() {
  if (CDocument* document = GetActiveDocument()) {
    document->OnCloseDocument();  // destroys this frame
    // The frame object may already be deleted at this point, so nothing may follow that uses its
    // members.
    return;
  }
  DestroyWindow();
}

// Frames must therefore be allocated with new and never be deleted again by their creator.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::SetFullScreen(BOOL fullScreen) { platform::SetFrameFullScreen(m_hWnd, fullScreen != FALSE); }
