// Gives the Qt backend's own widgets their accessible interfaces: the hosted list as a table
// (QtListAccessible) and an IP address control as one field (QtDialogIpAccessible). No plugin:
// the factory is installed in the process by the first widget that needs it.
#pragma once

class QtAccessibility final {
 public:
  QtAccessibility() = delete;

  // Installs the factory once; later calls do nothing.
  static void Install();
};
