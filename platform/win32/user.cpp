// Window-system services of USER: message boxes, client rectangles, client-to-screen mapping,
// activation requests and the request for the pointer's leaving (sent by the view's window).
// Message boxes are real modal QMessageBoxes owned by the handle's window, with an OK button only;
// other button sets and unknown style bits fail (result 0) rather than show something else.
// Texts are UTF-8. The quit message and SendMessageA reach framework objects: framework/windows/messages.cpp.
#include <QMessageBox>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/win32/user.h"
#include "platform/win32/internal/win32_testing.h"
#include "platform/win32/internal/window_qt.h"

namespace {

std::function<int(const platform::testing::MessageBoxCall&)> g_messageBoxHook;

struct IconChoice {
  UINT style;
  QMessageBox::Icon icon;
};

constexpr std::array<IconChoice, 5> kIcons{{
    {0, QMessageBox::NoIcon},
    {MB_ICONERROR, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONINFORMATION, QMessageBox::Information},
}};

constexpr UINT kButtonBits = 0x0000000F;
constexpr UINT kIconBits = 0x000000F0;

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string shownText = text != nullptr ? text : "";
  const std::string shownCaption = caption != nullptr ? caption : "Error";
  if (g_messageBoxHook) return g_messageBoxHook({owner, shownText, shownCaption, type});

  if ((type & ~(kButtonBits | kIconBits)) != 0 || (type & kButtonBits) != MB_OK) return 0;
  const auto choice = std::find_if(kIcons.begin(), kIcons.end(),
                                   [type](const IconChoice& known) { return known.style == (type & kIconBits); });
  if (choice == kIcons.end()) return 0;

  QWidget* parent = owner != nullptr ? owner->window.data() : nullptr;
  QMessageBox box(choice->icon, QString::fromUtf8(shownCaption), QString::fromUtf8(shownText), QMessageBox::Ok,
                  parent);
  box.exec();
  return IDOK;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  const QWidget* client = platform::ClientWidget(window);
  if (client == nullptr || rect == nullptr) return FALSE;
  *rect = {0, 0, client->width(), client->height()};
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  const QWidget* client = platform::ClientWidget(window);
  if (client == nullptr || point == nullptr) return FALSE;
  const QPoint global = client->mapToGlobal(QPoint(point->x, point->y));
  *point = {global.x(), global.y()};
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT) || track->dwFlags != TME_LEAVE) return FALSE;
  if (platform::ClientWidget(track->hwndTrack) == nullptr) return FALSE;
  track->hwndTrack->tracksLeave = true;
  return TRUE;
}

BOOL SetForegroundWindow(HWND window) {
  QWidget* widget = window != nullptr ? window->window.data() : nullptr;
  if (widget == nullptr) return FALSE;
  widget->window()->raise();
  widget->window()->activateWindow();
  return TRUE;
}

namespace platform::testing {

void SetMessageBoxHook(std::function<int(const MessageBoxCall&)> hook) { g_messageBoxHook = std::move(hook); }

}  // namespace platform::testing
