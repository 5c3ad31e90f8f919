// Runtime classes and the search of message tables: a class's own entries first, then its bases'.
#include "platform/framework/windows/cmd_target.h"

// Follows two chains from derived to base: runtime classes in IsDerivedFrom, where a class also
// counts as derived from itself, and message maps in FindMessageEntry, which OnCmdMsg uses to find
// and run a command's handler. A null base ends either chain.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->m_pBaseClass) {
    if (cls == base) return true;
  }
  return false;
}

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap() {
  // The root table holds just the End entry, so a search that gets here finds nothing and stops.
  static const MessageMapEntry entries[] = {{0, 0, 0, MessageSignature::End, nullptr}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
  for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
    for (const MessageMapEntry* entry = map->entries; entry->signature != MessageSignature::End; ++entry) {
      if (entry->message == message && entry->code == code && entry->id == id) return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code) {
  // ON_COMMAND and ON_CONTROL store plain void() handlers, so the pointer can be called without
  // RestoreHandler.
  const MessageMapEntry* entry = FindMessageEntry(WM_COMMAND, code, id);
  if (entry == nullptr) return FALSE;
  (this->*entry->handler)();
  return TRUE;
}
