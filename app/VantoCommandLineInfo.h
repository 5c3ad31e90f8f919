// CVantoCommandLineInfo: the framework's command-line record with the program's own options. An
// option is read here, and any other switch is a usage error; a name without an option goes to the
// framework as before (the first opens a document), and so does every name after "--", unless it
// follows --open. A lone "-" (also among --open's paths) asks for the set's names on standard input,
// which the start reads. --help and --version answer on standard output; a usage error is one line naming
// the problem and a pointer to --help on standard error, and ends the start with status 2. Reading
// has no effect of its own, so the command line can be read for its answers before any display.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/application/command_line_info.h"
#include "viewer/SheetGrid.h"
#include "viewer/ViewSettings.h"

class CVantoCommandLineInfo : public CCommandLineInfo {
 public:
  enum Request { StartUp, ShowHelp, ShowVersion, UsageError };

  // The first help, version or usage error decides the request; later arguments are not read. After
  // the last one, an option still waiting for its value, or -0 without "-", is a usage error.
  void ParseParam(LPCSTR param, BOOL flag, BOOL last) override;

  // Prints the answer to a request other than StartUp and returns the exit status it ends with.
  int Answer() const;

  // For a document named without an option: the line that says what became of it and how to play it
  // as frames instead; empty when no document is named. `opened`: the framework opened it.
  std::string DocumentNotice(bool opened) const;

  Request m_request = StartUp;
  std::string m_problem;               // a usage error's one line, without the program's name
  std::vector<std::string> m_openPaths;  // --open: files and folders, as given
  BOOL m_namesFromInput = FALSE;       // "-": more of the set's paths on standard input
  BOOL m_namesEndWithNul = FALSE;      // -0: those paths each end with NUL, not a line end
  BOOL m_subFolders = FALSE;           // --recursive: a folder's sub-folders belong to the set too
  LONG m_frameDelay = 0;               // --delay, 1 to 1000; 0 when not given
  BOOL m_play = FALSE;                 // --play
  LONG m_zoom = 1;                     // --zoom: one of the view's zoom factors
  Background m_background = Background::Black;  // --background
  BOOL m_pixelExact = FALSE;           // --exact
  BOOL m_fullScreen = FALSE;           // --fullscreen
  BOOL m_naturalOrder = FALSE;         // --sort natural
  SheetGrid m_sheet;                   // --sheet, --sheet-margin, --sheet-spacing; no cell size when not given
  std::string m_exportPath;            // --export: written without a window, then the program ends
  LONG m_exportZoom = 1;               // --export-zoom, 1 to 8
  BOOL m_exportFlattened = FALSE;      // --export-background given: that background flattened in
  Background m_exportBackground = Background::Black;

 private:
  enum class Awaiting {
    Option, OpenPath, Delay, Zoom, BackgroundName, Sort, SheetValue, ExportPath, ExportZoom, ExportBackground
  };
  void ReadArgument(const std::string& argument);
  void ReadOption(const std::string& option);
  void ReadValue(Awaiting option, const std::string& text);
  void ReadDelay(const std::string& text);
  void ReadZoom(const std::string& text);
  void ReadBackground(const std::string& text);
  void ReadExportZoom(const std::string& text);
  void ReadExportBackground(const std::string& text);
  void ReadSort(const std::string& order);
  // One of the sheet's options, with its value or awaiting it: TRUE when `option` is one.
  BOOL ReadSheetOption(const std::string& option);
  void ReadSheetValue(const std::string& text);
  void CheckTheWhole();
  void Refuse(std::string problem);

  Awaiting m_awaiting = Awaiting::Option;
  bool m_optionsEnded = false;  // after "--"
  std::string m_sheetOption;    // the sheet's option whose value comes next
};

// What --help prints, and each option's line in it: what the manual page's OPTIONS section agrees with.
struct VantoOption {
  const char* names;        // e.g. "-o, --open PATH..."
  const char* description;  // one sentence
};
extern const std::vector<VantoOption> kVantoOptions;
std::string VantoHelpText();
