#include "app/VantoDoc.h"

IMPLEMENT_DYNCREATE(CVantoDoc, CDocument)

BOOL CVantoDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CVantoDoc::Serialize(CArchive&) {}
