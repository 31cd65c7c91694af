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
  m_running = true;
  const int status = QCoreApplication::exec();
  m_running = false;
  return status;
}

void QtEventLoop::Exit(int status) {
  // QCoreApplication::exit before exec has started is lost: keep it for Run. A modal loop
  // that runs before it (the start-up's port message) is ended as well.
  if (!m_running) m_pending = status;
  if (QCoreApplication::instance() != nullptr &&
      QCoreApplication::instance()->thread()->loopLevel() > 0)
    QCoreApplication::exit(status);
}

void QtEventLoop::WatchReadable(int fd, std::function<void()> onReadable) {
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  QObject::connect(notifier, &QSocketNotifier::activated,
                   [callback = std::move(onReadable)] { callback(); });
}
