#include "QtDialogWindowState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

QtDialogWindowState::QtDialogWindowState(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {
  dialog->installEventFilter(this);
  watchWindow();
  // Mapped without a largest size from the start: the compositor sees no fixed window.
  if (OnWayland()) m_dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void QtDialogWindowState::watchWindow() {
  QWindow* window = m_dialog->windowHandle();
  if (window == nullptr || window == m_window) return;
  m_window = window;
  // A request of this program (Qt's title bar) is reported here before the window system
  // answers it, so the size limit is lifted before the new size arrives.
  connect(window, &QWindow::windowStateChanged, this, &QtDialogWindowState::stateChanged);
}

bool QtDialogWindowState::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_dialog) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) watchWindow();
    // A Wayland compositor maximizes a window by its own key or menu and tells the program
    // only with the new size, which a size limit would refuse (and the compositor end the
    // connection): there a dialog is no larger than its own size only until it is told
    // otherwise. After the dialog's own show, which may fix its size again (a message box).
    if (event->type() == QEvent::Show && OnWayland()) {
      liftLimit();
      QMetaObject::invokeMethod(this, &QtDialogWindowState::liftLimit, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Resize && m_following) fixAgainOnceBack();
  }
  return QObject::eventFilter(watched, event);
}

void QtDialogWindowState::liftLimit() {
  const QSize own = m_dialog->size();
  m_dialog->setMinimumSize(own.expandedTo(m_dialog->minimumSize()));
  m_dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void QtDialogWindowState::stateChanged(Qt::WindowState state) {
  const bool large = state == Qt::WindowMaximized || state == Qt::WindowFullScreen;
  if (large && !m_following) {
    if (m_dialog->minimumSize() != m_dialog->maximumSize()) return;  // resizable anyway
    m_fixed = m_dialog->maximumSize();
    m_following = true;
    m_dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else if (!large && m_following) {
    fixAgainOnceBack();
  }
}

void QtDialogWindowState::fixAgainOnceBack() {
  if (OnWayland()) return;  // never fixed there
  // Back to normal in the window system's eyes only once it has given the old size back: a
  // frame of that size while it still holds the window maximized would be refused.
  if (m_window == nullptr) return;
  const Qt::WindowStates states = m_window->windowStates();
  if ((states & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) return;
  if (m_dialog->size() != m_fixed) return;
  m_following = false;
  m_dialog->setMaximumSize(m_fixed);
}
