#include "QtAccessibility.h"

#include <QAccessible>
#include <QLineEdit>

#include "QtDialogIpAccessible.h"
#include "QtDialogIpAddress.h"
#include "QtListAccessible.h"
#include "QtListHost.h"

namespace {

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("QtListHost"))
    return new QtListAccessible(static_cast<QtListHost*>(object));
  if (className == QLatin1String("QtDialogIpAddress"))
    return new QtDialogIpAccessible(static_cast<QWidget*>(object),
                                    static_cast<QtDialogIpAddress*>(object));
  // A part of an IP address control speaks for the control.
  if (className == QLatin1String("QLineEdit"))
    if (auto* control = qobject_cast<QtDialogIpAddress*>(object->parent()))
      return new QtDialogIpAccessible(static_cast<QWidget*>(object), control);
  return nullptr;
}

}  // namespace

void QtAccessibility::Install() {
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)installed;
}
