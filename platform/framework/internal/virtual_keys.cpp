// The key table: letters, digits and function keys by range, the named keys one by one; and the
// modifiers of the key being handled, which GetKeyState reads.
#include "platform/framework/internal/virtual_keys.h"

#include <QGuiApplication>
#include <array>
#include <optional>
#include <utility>

#include "platform/win32/user.h"

namespace platform {

namespace {

// Translates a Qt key event into the two values a WM_KEYDOWN carries, the key code from
// VirtualKeyOf and the repeat data from KeyDownParam. GetKeyState shares one global with
// KeyModifiersHeld: while such an object lives, Shift and Ctrl are answered from its event,
// otherwise from the live keyboard. The object therefore has to exist before the key's handler
// runs and outlast it.
constexpr UINT VK_CAPITAL = 0x14;
constexpr UINT VK_PAUSE = 0x13;
constexpr UINT VK_NUMLOCK = 0x90;
constexpr UINT VK_SCROLL = 0x91;
constexpr UINT VK_OEM_1 = 0xBA;       // ; :
constexpr UINT VK_OEM_COMMA = 0xBC;   // , <
constexpr UINT VK_OEM_PERIOD = 0xBE;  // . >
constexpr UINT VK_OEM_2 = 0xBF;       // / ?
constexpr UINT VK_OEM_3 = 0xC0;       // ` ~
constexpr UINT VK_OEM_5 = 0xDC;       // \ |
constexpr UINT VK_OEM_7 = 0xDE;       // ' "

// Set while a key's WM_KEYDOWN is handled.
std::optional<Qt::KeyboardModifiers> g_keyModifiers;

// Several Qt keys may share one code, because Qt reports the character typed: Shift+Tab arrives as
// Key_Backtab, and ';' and ':' are different Qt keys on one physical key.
constexpr std::array<std::pair<int, UINT>, 55> kNamedKeys = {{
    {Qt::Key_Backspace, VK_BACK},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},      {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},    {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},      {Qt::Key_Space, VK_SPACE},       {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},      {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},          {Qt::Key_Up, VK_UP},             {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},          {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_NumLock, VK_NUMLOCK},    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},        {Qt::Key_Equal, VK_OEM_PLUS},    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},    {Qt::Key_Less, VK_OEM_COMMA},    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},        {Qt::Key_Question, VK_OEM_2},    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},   {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},    {Qt::Key_Bar, VK_OEM_5},         {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},   {Qt::Key_Apostrophe, VK_OEM_7},  {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits keep the digit's key, as on the keyboard.
    {Qt::Key_Exclam, '1'},            {Qt::Key_At, '2'},               {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},            {Qt::Key_Percent, '5'},          {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},         {Qt::Key_Asterisk, '8'},         {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
}};

}  // namespace

UINT VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  // Tested before the ranges below, or Alt+A would come out as 'A' and F10 as an ordinary function
  // key.
  if ((event.modifiers() & Qt::AltModifier) || key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_F10) {
    return 0;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
  // The codes run in step with Qt's: Key_F5 lies 4 after Key_F1 and gives VK_F1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  for (const auto& [qtKey, virtualKey] : kNamedKeys) {
    if (qtKey == key) return virtualKey;
  }
  return 0;
}

// The previous value is saved before the body overwrites it, so these objects can nest if they end
// in reverse order.
KeyModifiersHeld::KeyModifiersHeld(const QKeyEvent& event) : m_outer(g_keyModifiers) {
  g_keyModifiers = event.modifiers();
}

// The outermost object puts back the empty state, which returns GetKeyState to the live keyboard.
KeyModifiersHeld::~KeyModifiersHeld() { g_keyModifiers = m_outer; }

LPARAM KeyDownParam(const QKeyEvent& event) {
  // The count fills the low 16 bits and is at least 1 when the event reports none; an
  // auto-repeated key with count 1 gives 0x40000001.
  const LPARAM repeat = event.count() > 0 ? event.count() & 0xFFFF : 1;
  return repeat | (event.isAutoRepeat() ? LPARAM{1} << 30 : 0);
}

}  // namespace platform

SHORT GetKeyState(int virtualKey) {
  // Tests whether a value is set, not which: an event without modifiers still overrides a Shift
  // pressed since.
  const Qt::KeyboardModifiers held =
      platform::g_keyModifiers ? *platform::g_keyModifiers : QGuiApplication::queryKeyboardModifiers();
  Qt::KeyboardModifier modifier = Qt::NoModifier;
  if (virtualKey == static_cast<int>(VK_SHIFT)) modifier = Qt::ShiftModifier;
  if (virtualKey == static_cast<int>(VK_CONTROL)) modifier = Qt::ControlModifier;
  // Down is the sign bit alone, so the result is negative; keys other than VK_SHIFT and VK_CONTROL
  // give 0.
  return modifier != Qt::NoModifier && held.testFlag(modifier) ? SHORT{-0x8000} : SHORT{0};
}
