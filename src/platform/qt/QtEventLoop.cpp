#include "platform/qt/QtEventLoop.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include "platform/qt/QtTrace.h"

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

unsigned QtEventLoop::StartTimer(unsigned periodMs, std::function<void()> onExpiry) {
  const unsigned id = m_nextTimer++;
  auto* timer = new QTimer(this);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, [timer, callback = std::move(onExpiry)] {
    // Traced as the window timers are, for the benchmarks that read the trace.
    if (QtTrace::On()) QtTrace::TimerFired(timer->timerId());
    callback();
  });
  timer->start(static_cast<int>(periodMs == 0 ? 1 : periodMs));
  if (QtTrace::On()) QtTrace::TimerStarted(timer->timerId(), periodMs);
  m_timers[id] = timer;
  return id;
}

void QtEventLoop::StopTimer(unsigned id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end()) return;
  it->second->stop();
  // Later: the timer may be stopping itself from its own signal.
  it->second->deleteLater();
  m_timers.erase(it);
}
