// Waiting for what another thread brings about (a reader thread, a socket).
#pragma once

#include <functional>

// Polls the condition every millisecond; false after a generous wait (10 s). No event loop
// runs meanwhile.
bool WaitFor(const std::function<bool()>& condition);
