// The program's command-line options and its answers to --help, --version and a usage error. The
// framework hands each argument over with its first '-' taken off ("--open" arrives as "-open"); it
// is put back before reading. A delay is read by the delay dialog's rules for typed text, then must
// lie in the range the dialog stores; the command line refuses what the dialog would cap. A zoom is
// read by the same rules and must be one of the view's steps; a background is named as the view's
// line names it.
#include "app/VantoCommandLineInfo.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/framework/dialogs/integer_text.h"
#include "viewer/PlayListExport.h"

namespace {

constexpr char kProgram[] = "vanto";
// Zero stays outside the range because start-up and export take an m_frameDelay of 0 to mean that
// no delay was given.
constexpr LONG kMinFrameDelay = 1;
constexpr LONG kMaxFrameDelay = 1000;
// Differs from the 1 that a failed export ends with, so a script can tell a wrong command line
// from a failed export.
constexpr int kUsageErrorStatus = 2;
constexpr LONG kMaxSheetPixels = 65535;
// The B key's word for the background, and the longer one a user may type.
constexpr char kCheckerboard[] = "checkerboard";
// The enumerator's value serves as the index into kBackgroundNames, so the enumeration and the
// names must keep the same order.
constexpr std::size_t kCheckerIndex = static_cast<std::size_t>(Background::Checker);

// The whole argument is compared, so short switches can't be joined: "-pr" is neither "-p" nor
// "-r" and is refused as an unknown option, as "-d40" is.
bool Is(const std::string& option, const char* shortName, const char* longName) {
  return option == std::string("-") + shortName || option == std::string("--") + longName;
}

// "--open=PATH" gives "PATH" for the long name "open"; false when the option is not that one.
bool ValueOf(const std::string& option, const char* longName, std::string& value) {
  // The '=' belongs to the prefix and keeps options with a common beginning apart: "--export="
  // does not match "--export-zoom=2".
  const std::string prefix = std::string("--") + longName + "=";
  // compare stops at the option's end, so an option shorter than the prefix is simply unequal;
  // value is then left untouched.
  if (option.compare(0, prefix.size(), prefix) != 0) return false;
  value = option.substr(prefix.size());
  return true;
}

// "a, b or c".
std::string Choices(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The test for the first word comes before the one for the last, so a single word stands alone
    // without "or"; three words a, b, c become "a, b or c".
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  }
  return text;
}

// Built from the view's own table, so a refusal follows a change of the zoom steps; the help text
// below spells the steps out and has to be changed by hand.
std::string ZoomChoices() {
  std::vector<std::string> factors;
  for (const LONG factor : CViewSettings::kZoomFactors) factors.push_back(std::to_string(factor));
  return Choices(factors);
}

std::string BackgroundChoices() {
  return Choices({std::begin(CViewSettings::kBackgroundNames), std::end(CViewSettings::kBackgroundNames)});
}

// A path as a shell word: as it stands when the shell leaves it so, else in double quotes.
std::string ShellWord(const std::string& path) {
  constexpr std::string_view kPlain = "_-./+,:@%=^";
  // Letters are tested by ASCII range, so the bytes of an accented letter count as not plain and
  // bring the quotes. An empty path isn't plain either: it comes out as a pair of quotes, which a
  // shell keeps as an argument.
  const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kPlain.find(c) != std::string_view::npos;
  });
  if (plain) return path;
  std::string word = "\"";
  for (const char c : path) {
    // These four keep a special meaning inside double quotes, so each gets a backslash: a$b.png
    // becomes "a\$b.png".
    if (c == '"' || c == '\\' || c == '$' || c == '`') word += '\\';
    word += c;
  }
  return word + "\"";
}

}  // namespace

// The help lists these entries in this order. Parsing does not consult the table: ReadOption and
// ReadSheetOption compare against names of their own, so a new option has to be added there as
// well as here.
const std::vector<VantoOption> kVantoOptions = {
    {"-h, --help", "Displays this help and ends."},
    {"-v, --version", "Displays the version and ends."},
    {"-o, --open PATH...",
     "Loads these files and folders as the set at start, as a drop on the window loads them; a GIF, WebP or "
     "animated PNG file gives its frames."},
    {"-", "Reads more paths of the set from standard input, one a line (also as a path of --open)."},
    {"-0, --null", "The paths on standard input each end with a NUL character instead (find -print0)."},
    {"-r, --recursive", "A folder of the set brings the frame files of its sub-folders too, at any depth."},
    {"--sort ORDER",
     "Orders the set's names: byte, byte by byte (when not given), or natural, by the numbers in them (walk2 "
     "before walk10)."},
    {"-d, --delay MS", "Starts with a frame delay of MS milliseconds, 1 to 1000 (30 when not given)."},
    {"-p, --play", "Starts playing the loaded set instead of paused."},
    {"--sheet WxH", "Slices every picture opened into cells of W x H pixels, row by row, as a sprite sheet."},
    {"--sheet-margin N", "The sheet's cells leave N pixels free around them (0 when not given)."},
    {"--sheet-spacing N", "The sheet's cells are N pixels apart (0 when not given)."},
    {"-z, --zoom N", "Starts zoomed N times: 1, 2, 3, 4, 6 or 8, as the + and - keys zoom."},
    {"-b, --background NAME", "Starts on the background black, checker, grey, white or magenta, as the B key cycles."},
    {"-x, --exact", "Starts in the pixel-exact window, as the 1 key shows it."},
    {"-f, --fullscreen", "Starts in full screen, as the F11 key shows it."},
    {"-e, --export FILE",
     "Writes what plays, once round, to FILE without opening a window, and ends: an animated .gif, .webp or "
     ".apng (.png), or a sprite sheet with its atlas (.json)."},
    {"--export-zoom N", "Writes the export zoomed N times, 1 to 8 (1 when not given)."},
    {"--export-background",
     "NAME flattens the background NAME (black, checker, grey, white or magenta) into the export; transparent "
     "when not given."},
    {"--", "Ends the options: every argument after it is a name, even one that begins with '-'."},
};

namespace {

// One entry of the help: the names in a column of their own, the text wrapped beside them within 79
// columns, as Qt's parser lays its help out.
std::string HelpEntry(const std::string& names, const std::string& text) {
  constexpr std::size_t kTextColumn = 24;
  constexpr std::size_t kWidth = 79;
  std::string entry = "  " + names;
  // At least one space follows the names. "-b, --background NAME" has 21 characters, 23 with the
  // indent, and so just reaches column 24; longer names would push their text further right.
  entry.resize(std::max(entry.size() + 1, kTextColumn), ' ');
  std::size_t column = entry.size();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The 1 is the space before the word. With 70 columns filled, a word of 8 still fits (79) and
    // one of 9 goes to the next line. The first test keeps a word that begins a line from being
    // wrapped again, however long it is.
    if (column > kTextColumn && column + 1 + word.size() > kWidth) {
      entry += "\n" + std::string(kTextColumn, ' ');
      column = kTextColumn;
    } else if (column > kTextColumn) {
      entry += ' ';
      ++column;
    }
    entry += word;
    column += word.size();
    // Steps over the space. After the last word, end is the text's size, so this passes it and
    // ends the loop.
    at = end + 1;
  }
  return entry + "\n";
}

}  // namespace

std::string VantoHelpText() {
  std::string text = std::string("Usage: ") + kProgram + " [options] [file]\n" +
                     "Plays a set of frame files as a sprite animation.\n\nOptions:\n";
  for (const VantoOption& option : kVantoOptions) text += HelpEntry(option.names, option.description);
  text += "\nArguments:\n";
  text += HelpEntry("file",
                    "Not played: the window starts empty, or the start ends when the file cannot be opened. "
                    "To play frames, name them after --open.");
  return text;
}

// Called for each argument in turn. The first help, version or refusal settles m_request, and
// whatever follows is ignored. InitApplication and InitInstance each parse the command line into
// an object of their own, so parsing only records: reading standard input here would use it up in
// the first pass and leave nothing for the second.
void CVantoCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
  if (m_request != StartUp) return;
  ReadArgument(flag ? std::string("-") + param : std::string(param));
  // Only after the last argument is it known that a value, or the "-" that -0 needs, is not still
  // to come. A request already settled skips the check, so "--help" is answered even beside an
  // incomplete option.
  if (last && m_request == StartUp) CheckTheWhole();
}

// m_awaiting carries the state from one argument to the next: a pending value takes the next
// argument whatever it looks like, OpenPath gathers names until a switch comes, and Option expects
// a switch or a plain name.
void CVantoCommandLineInfo::ReadArgument(const std::string& argument) {
  if (m_awaiting != Awaiting::Option && m_awaiting != Awaiting::OpenPath) {
    // The value may begin with '-': it is read as given, and refused when it is not one.
    ReadValue(m_awaiting, argument);
    return;
  }
  // Has to come before the length test below, which would take "-" for a name. m_awaiting is left
  // alone, so in "--open a - b" the b is still gathered.
  if (argument == "-" && !m_optionsEnded) {
    m_namesFromInput = TRUE;
    return;
  }
  // The length is tested first, so an empty argument is never indexed. After "--" everything lands
  // here, and a "-" is then a name too.
  if (argument.size() < 2 || argument[0] != '-' || m_optionsEnded) {
    if (m_awaiting == Awaiting::OpenPath) {
      m_openPaths.push_back(argument);
    } else {
      // Passed on with the flag FALSE, so that a name beginning with '-' after "--" is still taken
      // as a name and not as a switch.
      CCommandLineInfo::ParseParam(argument.c_str(), FALSE, FALSE);
    }
    return;
  }
  if (argument == "--") {
    m_optionsEnded = true;  // what --open gathers goes on being gathered
    return;
  }
  // In "--open a.png -p b.png", b.png therefore goes to the framework as a document and not into
  // the set. ReadOption may set m_awaiting anew, so the reset must come first.
  m_awaiting = Awaiting::Option;  // a switch ends the list of paths
  ReadOption(argument);
}

// Options without a value take effect at once; one whose value is the next argument only sets
// m_awaiting, and the "=" form hands its value straight to the same reader. Both forms are
// therefore checked alike. Given twice, an option with a single value keeps the last one.
void CVantoCommandLineInfo::ReadOption(const std::string& option) {
  std::string value;
  if (ReadSheetOption(option)) return;
  if (Is(option, "h", "help")) {
    m_request = ShowHelp;
  } else if (Is(option, "v", "version")) {
    m_request = ShowVersion;
  } else if (Is(option, "o", "open")) {
    m_awaiting = Awaiting::OpenPath;
  } else if (ValueOf(option, "open", value)) {
    if (value == "-") {
      m_namesFromInput = TRUE;
    } else {
      m_openPaths.push_back(value);
    }
    // The "=" form goes on gathering too: "--open=a.png b.png" names both files.
    m_awaiting = Awaiting::OpenPath;
  } else if (Is(option, "0", "null")) {
    m_namesEndWithNul = TRUE;
  } else if (Is(option, "r", "recursive")) {
    m_subFolders = TRUE;
  } else if (option == "--sort") {
    m_awaiting = Awaiting::Sort;
  } else if (ValueOf(option, "sort", value)) {
    ReadSort(value);
  } else if (Is(option, "d", "delay")) {
    m_awaiting = Awaiting::Delay;
  } else if (ValueOf(option, "delay", value)) {
    ReadDelay(value);
  } else if (Is(option, "p", "play")) {
    m_play = TRUE;
  } else if (Is(option, "z", "zoom")) {
    m_awaiting = Awaiting::Zoom;
  } else if (ValueOf(option, "zoom", value)) {
    ReadZoom(value);
  } else if (Is(option, "b", "background")) {
    m_awaiting = Awaiting::BackgroundName;
  } else if (ValueOf(option, "background", value)) {
    ReadBackground(value);
  } else if (Is(option, "e", "export")) {
    m_awaiting = Awaiting::ExportPath;
  } else if (ValueOf(option, "export", value)) {
    m_exportPath = value;
  } else if (option == "--export-zoom") {
    m_awaiting = Awaiting::ExportZoom;
  } else if (ValueOf(option, "export-zoom", value)) {
    ReadExportZoom(value);
  } else if (option == "--export-background") {
    m_awaiting = Awaiting::ExportBackground;
  } else if (ValueOf(option, "export-background", value)) {
    ReadExportBackground(value);
  } else if (Is(option, "x", "exact")) {
    m_pixelExact = TRUE;
  } else if (Is(option, "f", "fullscreen")) {
    m_fullScreen = TRUE;
  } else {
    Refuse("unknown option '" + option + "'");
  }
}

void CVantoCommandLineInfo::ReadValue(Awaiting option, const std::string& text) {
  // Cleared before the value is read, so the next argument is an option or a name again. The
  // switch works on the parameter, a copy that this reset doesn't touch.
  m_awaiting = Awaiting::Option;
  switch (option) {
    case Awaiting::Delay:
      return ReadDelay(text);
    case Awaiting::Zoom:
      return ReadZoom(text);
    case Awaiting::BackgroundName:
      return ReadBackground(text);
    case Awaiting::Sort:
      return ReadSort(text);
    case Awaiting::SheetValue:
      return ReadSheetValue(text);
    case Awaiting::ExportPath:
      m_exportPath = text;
      return;
    case Awaiting::ExportZoom:
      return ReadExportZoom(text);
    case Awaiting::ExportBackground:
      return ReadExportBackground(text);
    // ReadArgument deals with these two states itself and never passes them here.
    case Awaiting::Option:
    case Awaiting::OpenPath:
      break;
  }
}

void CVantoCommandLineInfo::ReadDelay(const std::string& text) {
  const IntegerText number = ReadIntegerText(text);
  // The message spells out the limits, so it has to change together with the two constants.
  if (!number.isInteger || number.value < kMinFrameDelay || number.value > kMaxFrameDelay) {
    Refuse("--delay takes a whole number of milliseconds from 1 to 1000, not '" + text + "'.");
    return;
  }
  m_frameDelay = number.value;
}

// Returns TRUE when the option was one of the three, even if its value was refused, so that
// ReadOption doesn't go on to report it as unknown.
BOOL CVantoCommandLineInfo::ReadSheetOption(const std::string& option) {
  for (const char* name : {"sheet", "sheet-margin", "sheet-spacing"}) {
    std::string value;
    if (ValueOf(option, name, value)) {
      // Remembered because the three options share one awaited state: ReadSheetValue and
      // CheckTheWhole learn from it which option the value belongs to.
      m_sheetOption = name;
      ReadSheetValue(value);
      return TRUE;
    }
    if (option != std::string("--") + name) continue;
    m_sheetOption = name;
    m_awaiting = Awaiting::SheetValue;
    return TRUE;
  }
  return FALSE;
}

void CVantoCommandLineInfo::ReadSheetValue(const std::string& text) {
  if (m_sheetOption == "sheet") {
    if (!ReadCellSize(text, &m_sheet.cellWidth, &m_sheet.cellHeight)) {
      Refuse("--sheet takes the cell size in pixels as WxH, such as 32x32, not '" + text + "'.");
    }
    return;
  }
  const IntegerText number = ReadIntegerText(text);
  // Zero is accepted here, as it equals leaving the option out.
  if (!number.isInteger || number.value < 0 || number.value > kMaxSheetPixels) {
    Refuse("--" + m_sheetOption + " takes a whole number of pixels from 0 to 65535, not '" + text + "'.");
    return;
  }
  (m_sheetOption == "sheet-margin" ? m_sheet.margin : m_sheet.spacing) = number.value;
}

void CVantoCommandLineInfo::ReadZoom(const std::string& text) {
  const IntegerText number = ReadIntegerText(text);
  // A range check would not do, since the steps have gaps: 5 lies between 1 and 8 but is no step.
  // ZoomStepOf gives a negative result for such a factor.
  if (!number.isInteger || CViewSettings::ZoomStepOf(number.value) < 0) {
    Refuse("--zoom takes one of the zoom steps " + ZoomChoices() + ", not '" + text + "'.");
    return;
  }
  m_zoom = number.value;
}

void CVantoCommandLineInfo::ReadBackground(const std::string& text) {
  for (std::size_t i = 0; i < std::size(CViewSettings::kBackgroundNames); ++i) {
    // The longer word matches only at the checker's own index, so "checkerboard" and "checker"
    // give the same background. Case counts: "Black" is refused if the table holds "black".
    if (text == CViewSettings::kBackgroundNames[i] || (text == kCheckerboard && i == kCheckerIndex)) {
      m_background = static_cast<Background>(i);
      return;
    }
  }
  Refuse("--background takes " + BackgroundChoices() + ", not '" + text + "'.");
}

void CVantoCommandLineInfo::ReadExportZoom(const std::string& text) {
  const IntegerText number = ReadIntegerText(text);
  // Unlike --zoom, every whole factor in the range will do, 5 and 7 included. The bound is a
  // shared constant while the message and the help write out 8, so they change together.
  if (!number.isInteger || number.value < 1 || number.value > kMaxExportZoom) {
    Refuse("--export-zoom takes a whole factor from 1 to 8, not '" + text + "'.");
    return;
  }
  m_exportZoom = number.value;
}

void CVantoCommandLineInfo::ReadExportBackground(const std::string& text) {
  // Read as --background reads its name, without touching the view's own.
  const Background viewBackground = m_background;
  // Writes its result to m_background, which is why the view's value is saved before and put back
  // after. A refused name leaves m_background unchanged, so the early return has nothing to
  // restore.
  ReadBackground(text);
  if (m_request != StartUp) {
    // Dropping the first two characters turns "--background takes ..." into "--export-background
    // takes ...". This relies on ReadBackground's message beginning with its option's name.
    m_problem = "--export-" + m_problem.substr(2);
    return;
  }
  m_exportBackground = m_background;
  m_background = viewBackground;
  // Tells a background that was asked for from the field's initial value: the export sets a
  // backdrop only when this is set, and otherwise stays transparent.
  m_exportFlattened = TRUE;
}

void CVantoCommandLineInfo::ReadSort(const std::string& order) {
  if (order == "natural" || order == "byte") {
    m_naturalOrder = order == "natural" ? TRUE : FALSE;
  } else {
    Refuse("--sort takes byte or natural, not '" + order + "'.");
  }
}

// A value still awaited at this point means that the option was the last argument, as in "vanto
// --delay". An --open with no path after it is let through, and the set simply gets no path from
// it.
void CVantoCommandLineInfo::CheckTheWhole() {
  switch (m_awaiting) {
    case Awaiting::Delay:
      return Refuse("--delay needs a number of milliseconds, from 1 to 1000.");
    case Awaiting::Zoom:
      return Refuse("--zoom needs one of the zoom steps " + ZoomChoices() + ".");
    case Awaiting::BackgroundName:
      return Refuse("--background needs one of " + BackgroundChoices() + ".");
    case Awaiting::Sort:
      return Refuse("--sort needs an order: byte or natural.");
    case Awaiting::SheetValue:
      return Refuse("--" + m_sheetOption + " needs a value.");
    case Awaiting::ExportPath:
      return Refuse("--export needs the name of the file to write.");
    case Awaiting::ExportZoom:
      return Refuse("--export-zoom needs a whole factor from 1 to 8.");
    case Awaiting::ExportBackground:
      return Refuse("--export-background needs one of " + BackgroundChoices() + ".");
    case Awaiting::Option:
    case Awaiting::OpenPath:
      break;
  }
  // Checked at the end because the order is free: "-0 -" and "- -0" mean the same.
  if (m_namesEndWithNul && !m_namesFromInput) {
    Refuse("-0 is for paths read from standard input, and none are read: add '-' to read them.");
  }
}

// Besides storing the text, this stops the parsing, since ParseParam ignores arguments once
// m_request has left StartUp. The user thus sees the first problem only.
void CVantoCommandLineInfo::Refuse(std::string problem) {
  m_request = UsageError;
  m_problem = std::move(problem);
}

// The result becomes the program's exit status through InitApplication. Help and version go to
// standard output with 0, so they can be piped; a usage error goes to standard error with 2.
int CVantoCommandLineInfo::Answer() const {
  switch (m_request) {
    case ShowHelp:
      std::fputs(VantoHelpText().c_str(), stdout);
      return 0;
    case ShowVersion:
      std::printf("Vanto %s\n", VANTO_VERSION);
      return 0;
    case UsageError:
      std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, m_problem.c_str(), kProgram);
      return kUsageErrorStatus;
    case StartUp:
      break;
  }
  return 0;
}

// An empty result means there is nothing to say, and InitInstance then prints no line. The caller
// passes whether the framework managed to open the document; the advice on playing is the same
// either way.
std::string CVantoCommandLineInfo::DocumentNotice(bool opened) const {
  if (m_nShellCommand != FileOpen) return "";
  const std::string& name = m_strFileName;
  // rfind from position 0 tests only the beginning of the name. A name such as -a.png gives "vanto
  // --open -- -a.png", where "--" keeps it from being read as a switch while --open still gathers
  // it; "my walk.png" comes out in double quotes.
  const std::string play = std::string(kProgram) + " --open " + (name.rfind('-', 0) == 0 ? "-- " : "") + ShellWord(name);
  if (opened) {
    return std::string(kProgram) + ": '" + name + "' was opened as a document; to play frames use '" + play + "'";
  }
  return std::string(kProgram) + ": to play frames use '" + play + "'";
}
