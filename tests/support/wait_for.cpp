/*
 * Polls the condition until it holds or a steady-clock deadline ten seconds ahead passes, sleeping
 * one millisecond between checks.
 */
#include "support/wait_for.h"

#include <chrono>
#include <thread>

bool WaitFor(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
