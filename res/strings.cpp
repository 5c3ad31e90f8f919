// The string table: the main window's description string, the program's name and the framework's
// messages.
#include "res/strings.h"

#include "platform/framework/resources/resources.h"
#include "res/resource.h"

namespace res {
namespace {

constexpr platform::StringResource kStrings[] = {
    // Window title, document name, new-file type, filter name, filter extension, type id, type name.
    {IDR_MAIN_WINDOW, "Vanto\n\nVanto\n\n\nVanto.Document\nVanto Document"},
    {AFX_IDS_APP_TITLE, "Vanto"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
};

}  // namespace

void RegisterStrings() { platform::RegisterStrings(kStrings); }

}  // namespace res
