/*
 * Registers the header and list view window classes, each with a factory that wraps a new window
 * in its control object.
 */
#include "CommonControls.h"

#include <memory>

#include "HeaderControl.h"
#include "ListViewControl.h"
#include "StandardControls.h"

void RegisterCommonControls() {
  // A function-local flag makes repeat calls no-ops.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterWindowClass("SysHeader32",
                      [](HWND hwnd) { return std::make_unique<HeaderControl>(hwnd); });
  RegisterWindowClass("SysListView32",
                      [](HWND hwnd) { return std::make_unique<ListViewControl>(hwnd); });
}

void InitCommonControls() {
  RegisterCommonControls();
  RegisterDialogControls();
}
