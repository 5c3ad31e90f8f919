// Runtime classes, dynamic creation and message tables: the base of every framework class.
// A class's message table is a static array of entries, searched from the class up through its
// bases; a handler is stored as a member pointer together with the signature it was declared with.
#pragma once

#include "platform/win32/win32_types.h"

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  CObject* (*m_pfnCreateObject)();  // null when the class is not dynamically creatable
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)                               \
 public:                                                   \
  static const CRuntimeClass class##cls;                   \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
  DECLARE_DYNAMIC(cls)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base)                                                 \
  const CRuntimeClass cls::class##cls = {#cls, nullptr, RUNTIME_CLASS(base)};      \
  const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

#define IMPLEMENT_DYNCREATE(cls, base)                                                   \
  CObject* cls::CreateObject() { return new cls; }                                       \
  const CRuntimeClass cls::class##cls = {#cls, &cls::CreateObject, RUNTIME_CLASS(base)}; \
  const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

struct CREATESTRUCT;
class CCmdTarget;

// Handler signatures that message tables can hold.
enum class MessageSignature {
  End,
  Void,          // void ()                       commands, WM_DESTROY, WM_MOUSELEAVE, control notifications
  Create,        // int (CREATESTRUCT*)            WM_CREATE
  ActivateApp,   // void (BOOL active, DWORD thread)  WM_ACTIVATEAPP
  Key,           // void (UINT key, UINT repeat, UINT flags)  WM_KEYDOWN
  DropFiles,     // void (HDROP drop)              WM_DROPFILES
  Mouse,         // void (UINT keys, POINT point)  WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE
  MouseWheel,    // BOOL (UINT keys, short delta, POINT point)  WM_MOUSEWHEEL
};

using AFX_PMSG = void (CCmdTarget::*)();

// A handler of another signature stored as AFX_PMSG, and restored to its own type to be called.
// The cast is deliberate: each entry keeps the signature it was stored with.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <typename Handler>
AFX_PMSG EraseHandler(Handler handler) {
  return reinterpret_cast<AFX_PMSG>(handler);
}
template <typename Handler>
Handler RestoreHandler(AFX_PMSG handler) {
  return reinterpret_cast<Handler>(handler);
}
#pragma GCC diagnostic pop

struct MessageMapEntry {
  UINT message;  // WM_COMMAND for commands and control notifications
  UINT code;     // notification code (0 for menu commands and BN_CLICKED)
  UINT id;       // command or control id; 0 for window messages
  MessageSignature signature;
  AFX_PMSG handler;
};

struct MessageMap {
  const MessageMap* base;
  const MessageMapEntry* entries;
};

class CCmdTarget : public CObject {
 public:
  DECLARE_DYNAMIC(CCmdTarget)

  // Handles a command or control notification from this object's table; FALSE when it has none.
  virtual BOOL OnCmdMsg(UINT id, UINT code);

  // The first entry for the message/code/id in this class's table or its bases', or null.
  const MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;

  virtual const MessageMap* GetMessageMap() const;
  static const MessageMap* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                        \
 protected:                                         \
  static const MessageMap* GetThisMessageMap();     \
  const MessageMap* GetMessageMap() const override; \
                                                     \
 public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
  const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const MessageMap* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                      \
  {0, 0, 0, MessageSignature::End, nullptr}                                    \
  }                                                                            \
  ;                                                                            \
  static const MessageMap map = {TheBaseClass::GetThisMessageMap(), entries}; \
  return &map;                                                                 \
  }

// Entries. Handlers are stored as void() member pointers and called back with their own signature.
#define ON_COMMAND(id, handler) \
  {WM_COMMAND, 0, static_cast<UINT>(id), MessageSignature::Void, static_cast<AFX_PMSG>(&ThisClass::handler)},
#define ON_CONTROL(code, id, handler) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), MessageSignature::Void, \
   static_cast<AFX_PMSG>(&ThisClass::handler)},
#define ON_WM_CREATE()                                                                                 \
  {WM_CREATE, 0, 0, MessageSignature::Create,                                                           \
   EraseHandler(static_cast<int (CWnd::*)(CREATESTRUCT*)>(&ThisClass::OnCreate))},
#define ON_WM_DESTROY() \
  {WM_DESTROY, 0, 0, MessageSignature::Void, static_cast<AFX_PMSG>(static_cast<void (CWnd::*)()>(&ThisClass::OnDestroy))},
#define ON_WM_CLOSE() \
  {WM_CLOSE, 0, 0, MessageSignature::Void, static_cast<AFX_PMSG>(static_cast<void (CWnd::*)()>(&ThisClass::OnClose))},
#define ON_WM_ACTIVATEAPP()                                                                          \
  {WM_ACTIVATEAPP, 0, 0, MessageSignature::ActivateApp,                                              \
   EraseHandler(static_cast<void (CWnd::*)(BOOL, DWORD)>(&ThisClass::OnActivateApp))},
#define ON_WM_KEYDOWN()                                                                             \
  {WM_KEYDOWN, 0, 0, MessageSignature::Key,                                                         \
   EraseHandler(static_cast<void (CWnd::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyDown))},
#define ON_WM_DROPFILES()                                                       \
  {WM_DROPFILES, 0, 0, MessageSignature::DropFiles,                             \
   EraseHandler(static_cast<void (CWnd::*)(HDROP)>(&ThisClass::OnDropFiles))},
#define ON_WM_LBUTTONDOWN()                                                       \
  {WM_LBUTTONDOWN, 0, 0, MessageSignature::Mouse,                                 \
   EraseHandler(static_cast<void (CWnd::*)(UINT, POINT)>(&ThisClass::OnLButtonDown))},
#define ON_WM_LBUTTONUP()                                                         \
  {WM_LBUTTONUP, 0, 0, MessageSignature::Mouse,                                   \
   EraseHandler(static_cast<void (CWnd::*)(UINT, POINT)>(&ThisClass::OnLButtonUp))},
#define ON_WM_MOUSEMOVE()                                                         \
  {WM_MOUSEMOVE, 0, 0, MessageSignature::Mouse,                                   \
   EraseHandler(static_cast<void (CWnd::*)(UINT, POINT)>(&ThisClass::OnMouseMove))},
#define ON_WM_MOUSELEAVE() \
  {WM_MOUSELEAVE, 0, 0, MessageSignature::Void, static_cast<AFX_PMSG>(static_cast<void (CWnd::*)()>(&ThisClass::OnMouseLeave))},
#define ON_WM_MOUSEWHEEL()                                                        \
  {WM_MOUSEWHEEL, 0, 0, MessageSignature::MouseWheel,                             \
   EraseHandler(static_cast<BOOL (CWnd::*)(UINT, short, POINT)>(&ThisClass::OnMouseWheel))},
