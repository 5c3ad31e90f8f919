// Dropped files on Qt's drag and drop: an event filter on the window's widget answers the drag and
// the drop, and once the drop is answered sends WM_DROPFILES to the window, the drop's paths existing
// while it is handled. The drag's source gets its answer when the drop event returns, so the handler,
// which may open a message box, runs only after that, as the window system's own posted message would.
#include "platform/win32/drop_files.h"

#include <QApplication>
#include <QByteArray>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/internal/window_qt.h"
#include "platform/win32/user.h"

struct HDROP__ {
  std::vector<std::string> paths;
};

namespace {

constexpr char kDropTargetName[] = "vanto.dropTarget";

// A file address names a file of this computer only without a host or with "localhost"; any other
// host is another computer, whose path here would be some other file or none.
bool OfThisComputer(const QUrl& url) {
  return url.isLocalFile() && (url.host().isEmpty() || url.host().compare("localhost", Qt::CaseInsensitive) == 0);
}

// The full paths the drag carries, or none when it carries anything but files of this computer. A path
// is the bytes its address encodes, so that a name that is not valid UTF-8 is still the file's own.
std::vector<std::string> LocalPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!OfThisComputer(url) || url.path().isEmpty()) return {};
    paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
  }
  return paths;
}

bool TakesDropsNow() {
  return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
}

class DropTarget final : public QObject {
 public:
  DropTarget(HWND window, QWidget* widget) : QObject(widget), m_window(window) { setObjectName(kDropTargetName); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (TakesDropsNow() && !LocalPaths(drag->mimeData()).empty()) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        HDROP__ files{LocalPaths(drop->mimeData())};
        if (!TakesDropsNow() || files.paths.empty()) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        QMetaObject::invokeMethod(
            this,
            [window = m_window, files = std::move(files)]() mutable {
              SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(&files), 0);
            },
            Qt::QueuedConnection);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  HWND m_window;
};

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  QWidget* widget = window != nullptr ? window->window.data() : nullptr;
  if (widget == nullptr) return;
  QObject* target = widget->findChild<QObject*>(kDropTargetName, Qt::FindDirectChildrenOnly);
  if (accept && target == nullptr) widget->installEventFilter(new DropTarget(window, widget));
  if (!accept && target != nullptr) delete target;  // deleting a filter removes it
  widget->setAcceptDrops(accept != FALSE);
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
  if (drop == nullptr) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->paths.size());
  if (index >= drop->paths.size()) return 0;
  const std::string& path = drop->paths[index];
  if (buffer != nullptr && size > 0) {
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
  }
  return static_cast<UINT>(path.size());
}
