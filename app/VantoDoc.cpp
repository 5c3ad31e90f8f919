// CVantoDoc: an empty document; new documents are the framework's, and it reads and writes nothing.
#include "app/VantoDoc.h"

IMPLEMENT_DYNCREATE(CVantoDoc, CDocument)

BOOL CVantoDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CVantoDoc::Serialize(CArchive&) {}
