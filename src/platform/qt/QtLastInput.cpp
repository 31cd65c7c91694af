/*
 * An event filter on the application records whether the latest key, mouse-button or touch press
 * was a key press; the flag starts false and WasKey reads it.
 */
#include "QtLastInput.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace {

bool g_lastWasKey = false;

class InputWatch final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        g_lastWasKey = true;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::TouchBegin:
        g_lastWasKey = false;
        break;
      default:
        break;
    }
    // Only observes: every event goes on unchanged.
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void QtLastInput::Watch() {
  static InputWatch* watch = nullptr;
  // Later calls, and calls made before the application exists, do nothing.
  if (watch != nullptr || qApp == nullptr) return;
  watch = new InputWatch(qApp);
  qApp->installEventFilter(watch);
}

bool QtLastInput::WasKey() {
  return g_lastWasKey;
}
