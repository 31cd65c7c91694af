#include "QtAccessibility.h"

#include <QAccessible>
#include <QLineEdit>
#include <memory>

#include "QtDialogIpAccessible.h"
#include "QtDialogIpAddress.h"
#include "QtListAccessible.h"
#include "QtListHost.h"
#include "QtPasswordAccessible.h"

namespace {

QAccessible::UpdateHandler g_next = nullptr;  // a handler that was there before the filter
QtAccessibility::Send g_sink = nullptr;

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("QtListHost"))
    return new QtListAccessible(static_cast<QtListHost*>(object));
  if (className == QLatin1String("QtDialogIpAddress"))
    return new QtDialogIpAccessible(static_cast<QWidget*>(object),
                                    static_cast<QtDialogIpAddress*>(object));
  if (className == QLatin1String("QLineEdit")) {
    // A part of an IP address control speaks for the control.
    if (auto* control = qobject_cast<QtDialogIpAddress*>(object->parent()))
      return new QtDialogIpAccessible(static_cast<QWidget*>(object), control);
    if (QtPasswordAccessible::IsPasswordEdit(object))
      return new QtPasswordAccessible(static_cast<QLineEdit*>(object));
  }
  return nullptr;
}

void Pass(QAccessibleEvent* event) {
  if (g_sink != nullptr) return g_sink(event);
  if (g_next != nullptr) return g_next(event);
  // With no handler in the way Qt gives the event to the platform's bridge. A table's model
  // change is then told to the table a second time, which only drops its cells again.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&QtAccessibility::Filter);
}

}  // namespace

void QtAccessibility::Filter(QAccessibleEvent* event) {
  const std::unique_ptr<QAccessibleEvent> masked = QtPasswordAccessible::Masked(event);
  Pass(masked ? masked.get() : event);
}

void QtAccessibility::Install() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    g_next = QAccessible::installUpdateHandler(&QtAccessibility::Filter);
    return true;
  }();
  (void)installed;
}

void QtAccessibility::SetSink(Send send) {
  g_sink = send;
}
