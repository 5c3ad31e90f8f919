// Running the program's real objects in a test process: the one CVantoApp, started as the entry
// point starts it, and a script of steps that run inside its own message loop (Run), each step in a
// later pass of the loop so that idle-driven frames happen between them. Waits poll between passes;
// one that times out fails the test and ends the loop, so a wrong step never hangs a test.
// Each gtest case runs in its own process, so each case may start the application once.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/VantoApp.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/framework/resources/resources.h"
#include "platform/win32/internal/window_qt.h"
#include "viewer/VantoView.h"

namespace test_app {

// Starts the application with these command-line arguments (after the program's name), as the entry
// point does. false when InitApplication or InitInstance fails.
inline bool Start(const std::vector<std::string>& arguments = {}) {
  static std::vector<std::string> storage;
  static std::vector<char*> argv;
  storage = {"vanto"};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  argv.clear();
  for (std::string& argument : storage) argv.push_back(argument.data());
  theApp.m_arguments = storage;
  if (!theApp.InitApplication()) return false;
  platform::RegisterProgramResources();
  AfxWinInit(&theApp, static_cast<int>(argv.size()), argv.data());
  return theApp.InitInstance() != FALSE;
}

inline CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetMainWnd()); }
inline CVantoView* View() { return Frame() != nullptr ? static_cast<CVantoView*>(Frame()->GetActiveView()) : nullptr; }
inline QWidget* FrameWidget() { return Frame() != nullptr ? Frame()->m_hWnd->window.data() : nullptr; }
inline QWidget* ViewWidget() { return View() != nullptr ? View()->m_hWnd->window.data() : nullptr; }
inline QMenuBar* MenuBar() { return FrameWidget() != nullptr ? FrameWidget()->findChild<QMenuBar*>() : nullptr; }

// As the window system announces that the application gained or lost the activation (another
// application took it).
inline void AnnounceActivation(bool active) {
  QEvent event(active ? QEvent::ApplicationActivate : QEvent::ApplicationDeactivate);
  QApplication::sendEvent(qApp, &event);
}

// Remembers how many pictures were presented so far, so that a test can tell whether a frame was
// presented since.
inline long g_presentedAtMark = 0;
inline void MarkPresented() { g_presentedAtMark = platform::testing::PresentedFrames(); }
inline bool PresentedSinceMark() { return platform::testing::PresentedFrames() > g_presentedAtMark; }

// Steps run one per pass of the application's loop, in order.
class Script {
 public:
  Script& Then(std::function<void()> step) {
    m_steps.push_back({std::move(step), nullptr, 0, ""});
    return *this;
  }
  // Polls between passes of the loop until the condition holds.
  Script& WaitUntil(std::function<bool()> condition, std::string what, int timeoutMs = 10000) {
    m_steps.push_back({nullptr, std::move(condition), timeoutMs, std::move(what)});
    return *this;
  }
  // Lets the loop run on its own for a while.
  Script& Pause(int ms) {
    auto until = std::make_shared<std::chrono::steady_clock::time_point>();
    Then([until, ms] { *until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms); });
    return WaitUntil([until] { return std::chrono::steady_clock::now() >= *until; }, "pause", ms + 10000);
  }

  // Runs the application's loop with the steps; returns Run's result. After the last step the loop
  // must end by itself (a quit message or the main window closing).
  int Run() {
    QTimer::singleShot(0, [this] { Next(); });
    return theApp.Run();
  }

 private:
  struct Step {
    std::function<void()> action;
    std::function<bool()> condition;
    int timeoutMs;
    std::string what;
  };

  void Next() {
    if (m_index >= m_steps.size()) return;
    Step& step = m_steps[m_index];
    if (step.action) {
      ++m_index;
      step.action();
      if (::testing::Test::HasFatalFailure()) return Abandon();
      QTimer::singleShot(0, [this] { Next(); });
      return;
    }
    if (m_waitStart == std::chrono::steady_clock::time_point{}) m_waitStart = std::chrono::steady_clock::now();
    if (step.condition()) {
      ++m_index;
      m_waitStart = {};
      QTimer::singleShot(0, [this] { Next(); });
      return;
    }
    if (std::chrono::steady_clock::now() - m_waitStart > std::chrono::milliseconds(step.timeoutMs)) {
      ADD_FAILURE() << "timed out waiting for: " << step.what;
      return Abandon();
    }
    QTimer::singleShot(5, [this] { Next(); });
  }

  void Abandon() {
    m_index = m_steps.size();
    PostQuitMessage(-1);
  }

  std::vector<Step> m_steps;
  std::size_t m_index = 0;
  std::chrono::steady_clock::time_point m_waitStart{};
};

// The end of a test: what the program left open is closed, as at the end of the process.
class AppTest : public ::testing::Test {
 protected:
  void TearDown() override { AfxWinTerm(); }
};

}  // namespace test_app
