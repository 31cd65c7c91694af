// The Qt application's event loop as the platform's EventLoop.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "platform/system/Services.h"

class QtEventLoop final : public QObject, public EventLoop {
  Q_OBJECT

 public:
  int Run() override;
  void Exit(int status) override;
  void WatchReadable(int fd, std::function<void()> onReadable) override;

 private:
  std::optional<int> m_pending;  // an Exit that came before Run
  bool m_running = false;        // Run's loop, not a modal one before it (a start-up message)
};
