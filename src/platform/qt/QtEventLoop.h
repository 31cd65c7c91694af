// The Qt application's event loop as the platform's EventLoop.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

#include "platform/system/Services.h"

class QtEventLoop final : public QObject, public EventLoop {
  Q_OBJECT

 public:
  int Run() override;
  void Exit(int status) override;
  void WatchReadable(int fd, std::function<void()> onReadable) override;
  unsigned StartTimer(unsigned periodMs, std::function<void()> onExpiry) override;
  void StopTimer(unsigned id) override;

 private:
  std::map<unsigned, QTimer*> m_timers;
  unsigned m_nextTimer = 1;
  std::optional<int> m_pending;  // an Exit that came before Run
  bool m_running = false;        // Run's loop, not a modal one before it (a start-up message)
};
