// The framework's own command ids and the ids of the strings it looks up in the program's string
// table. Command ids keep the framework's standard values; the program's own ids live in res/.
#pragma once

// Standard commands.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_APP_ABOUT = 57664;

// Strings the framework reads from the program's string table.
constexpr int AFX_IDS_APP_TITLE = 57344;             // the application's name
constexpr int AFX_IDS_UNTITLED = 61443;              // a new document's title
constexpr int AFX_IDP_FAILED_TO_OPEN_DOC = 61697;    // a document file can't be opened
constexpr int AFX_IDP_FAILED_TO_CREATE_DOC = 61700;  // the document, frame or view can't be created
constexpr int AFX_IDP_PARSE_INT = 61712;             // data exchange: not an integer
constexpr int AFX_IDP_PARSE_INT_RANGE = 61714;       // data exchange: outside %1 .. %2
