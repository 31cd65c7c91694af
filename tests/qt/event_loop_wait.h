// Running Qt's event loop while a test waits for something it brings about (a timer, a
// socket notifier, a frame).
#pragma once

#include <functional>

// Waiting for something that must happen: long enough for a busy or sanitizer build.
constexpr int kPatienceMs = 20000;

// Runs the event loop for ms milliseconds or until done says so, whichever comes first.
void RunEventsFor(int ms, const std::function<bool()>& done);
