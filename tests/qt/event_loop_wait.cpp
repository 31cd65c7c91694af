/*
 * Spins Qt's event loop in short slices until done holds or ms elapses.
 */
#include "qt/event_loop_wait.h"

#include <QApplication>
#include <QElapsedTimer>

void RunEventsFor(int ms, const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms && !done()) QApplication::processEvents(QEventLoop::AllEvents, 10);
}
