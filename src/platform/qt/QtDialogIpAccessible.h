// An IP address control as assistive technology sees it: one editable field, named by its
// label, whose text is the dotted address; its four parts are not children of their own.
// The part that has the keyboard focus speaks for the whole control, so that a focus moving
// into any part is announced as this one field.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

class QtDialogIpAddress;

class QtDialogIpAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  // widget is the control itself or one of its parts.
  QtDialogIpAccessible(QWidget* widget, QtDialogIpAddress* control);

  bool isValid() const override;
  QAccessibleInterface* parent() const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QString text(QAccessible::Text type) const override;
  QRect rect() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTextInterface: the dotted text, read only here (typing goes to the parts).
  void selection(int, int* startOffset, int* endOffset) const override;
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override;
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QPointer<QtDialogIpAddress> m_control;
};
