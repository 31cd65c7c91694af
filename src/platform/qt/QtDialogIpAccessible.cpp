/*
 * Answers assistive technology's questions about an IP address control from the control itself
 * rather than from the widget it was made for, so a part holding the focus reports the whole
 * control's name, dotted text, place and state. Every query first checks m_control, which QPointer
 * empties when the control is destroyed: isValid then fails, texts are empty and the state is
 * marked invalid. The text is read only: the selection, cursor-move, geometry and attribute calls
 * report nothing or do nothing.
 */
#include "QtDialogIpAccessible.h"

#include <QLineEdit>
#include <algorithm>

#include "QtDialogIpAddress.h"

QtDialogIpAccessible::QtDialogIpAccessible(QWidget* widget, QtDialogIpAddress* control)
    : QAccessibleWidget(widget, QAccessible::EditableText), m_control(control) {}

bool QtDialogIpAccessible::isValid() const {
  return QAccessibleWidget::isValid() && !m_control.isNull();
}

QAccessibleInterface* QtDialogIpAccessible::parent() const {
  // The control's own parent, not the part's, so a part is reported as the one field sitting
  // directly in the dialog.
  if (m_control.isNull() || m_control->parentWidget() == nullptr) return nullptr;
  return QAccessible::queryAccessibleInterface(m_control->parentWidget());
}

QString QtDialogIpAccessible::text(QAccessible::Text type) const {
  if (m_control.isNull()) return QString();
  switch (type) {
    case QAccessible::Name:
      return m_control->accessibleName();
    case QAccessible::Description:
      return m_control->accessibleDescription();
    case QAccessible::Value:
      return m_control->dottedText();
    default:
      return QString();
  }
}

QRect QtDialogIpAccessible::rect() const {
  if (m_control.isNull() || !m_control->isVisible()) return QRect();
  return QRect(m_control->mapToGlobal(QPoint(0, 0)), m_control->size());
}

QAccessible::State QtDialogIpAccessible::state() const {
  QAccessible::State s;
  if (m_control.isNull()) {
    s.invalid = true;
    return s;
  }
  s.editable = true;
  s.focusable = true;
  // cursorOffset is -1 unless one of the four parts has the focus, so the field counts as focused
  // whichever part holds it.
  s.focused = m_control->cursorOffset() >= 0;
  s.disabled = !m_control->isEnabled();
  s.invisible = !m_control->isVisible();
  return s;
}

void* QtDialogIpAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// No selection is reported: the range is always empty at 0.
void QtDialogIpAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

int QtDialogIpAccessible::cursorPosition() const {
  // The -1 that means no part has the focus is reported as 0.
  return m_control.isNull() ? 0 : std::max(0, m_control->cursorOffset());
}

QString QtDialogIpAccessible::text(int startOffset, int endOffset) const {
  if (m_control.isNull()) return QString();
  const QString all = m_control->dottedText();
  const int from = std::clamp(startOffset, 0, static_cast<int>(all.size()));
  const int to = endOffset < 0 ? static_cast<int>(all.size())
                               : std::clamp(endOffset, from, static_cast<int>(all.size()));
  return all.mid(from, to - from);
}

int QtDialogIpAccessible::characterCount() const {
  return m_control.isNull() ? 0 : static_cast<int>(m_control->dottedText().size());
}

QString QtDialogIpAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = offset;
  *endOffset = offset;
  return QString();
}
