// Gives the Qt backend's own widgets their accessible interfaces: the hosted list as a table
// (QtListAccessible), an IP address control as one field (QtDialogIpAccessible) and a password
// field as one that shows only its mask (QtPasswordAccessible). No plugin: the factory is
// installed in the process by the first widget that needs it, together with a filter on the
// events that go to the accessibility bridge, which masks a password field's text in them.
#pragma once

class QAccessibleEvent;

class QtAccessibility final {
 public:
  QtAccessibility() = delete;

  // Installs the factory and the event filter once; later calls do nothing.
  static void Install();

  using Send = void (*)(QAccessibleEvent* event);
  // Where the filtered events go: the bridge (null), or a test's recorder (a platform without
  // a bridge, as the offscreen one, sends none).
  static void SetSink(Send send);
  // The filter itself, as Qt calls it for each event while a bridge listens.
  static void Filter(QAccessibleEvent* event);
};
