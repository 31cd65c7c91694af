#include "platform/qt/QtEventLoop.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

int QtEventLoop::Run() {
  if (m_pending) {
    const int status = *m_pending;
    m_pending.reset();
    return status;
  }
  return QCoreApplication::exec();
}

void QtEventLoop::Exit(int status) {
  // QCoreApplication::exit before exec has started is lost: keep it for Run.
  if (QCoreApplication::instance() == nullptr ||
      QCoreApplication::instance()->thread()->loopLevel() == 0)
    m_pending = status;
  else
    QCoreApplication::exit(status);
}

void QtEventLoop::WatchReadable(int fd, std::function<void()> onReadable) {
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  QObject::connect(notifier, &QSocketNotifier::activated,
                   [callback = std::move(onReadable)] { callback(); });
}
