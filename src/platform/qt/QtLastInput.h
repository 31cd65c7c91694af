// Whether the last thing the user pressed was a key or a pointer button: a pop-up menu that a
// key opened (the Menu key, Shift+F10) starts with its first item active, so that Enter
// chooses it, as a menu opened from the keyboard does.
#pragma once

class QtLastInput final {
 public:
  // Starts watching the application's input (once; the application must exist).
  static void Watch();
  static bool WasKey();
};
