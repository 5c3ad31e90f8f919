// A window handle for tests: a shown top-level widget whose client area sits below a strip that
// stands in for a menu bar, so that window, client and screen coordinates all differ. Grab() reads
// back what the window system shows (QScreen::grabWindow), not a fresh rendering.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "platform/win32/internal/window_qt.h"

class TestWindow {
 public:
  static constexpr int kMenuHeight = 20;

  TestWindow(int clientWidth, int clientHeight, QPoint position = {100, 80}) {
    m_handle.window = &m_top;
    m_client = new platform::ClientArea(&m_top);
    m_client->setGeometry(0, kMenuHeight, clientWidth, clientHeight);
    m_handle.client = m_client;
    m_top.resize(clientWidth, clientHeight + kMenuHeight);
    m_top.move(position);
    m_top.show();
    static_cast<void>(QTest::qWaitForWindowExposed(&m_top));
  }

  HWND handle() { return &m_handle; }
  QWidget& top() { return m_top; }
  platform::ClientArea& client() { return *m_client; }

  // The client area as currently shown on screen.
  QImage Grab() const {
    const QPoint at = m_client->mapTo(&m_top, QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(m_top.winId(), at.x(), at.y(), m_client->width(), m_client->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

 private:
  HWND__ m_handle;  // names the widgets below
  QWidget m_top;
  platform::ClientArea* m_client;  // owned by m_top
};
