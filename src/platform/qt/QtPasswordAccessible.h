// A masked line edit as assistive technology sees it: an editable password field, named by its
// label, whose text and value are the mask characters drawn on screen, one per character typed.
// Qt's own line edit reads its real text to any client of the accessibility bus and sends every
// typed character in its events; here the characters never leave the field, and Masked turns
// the field's text events into the same events of mask characters, so a screen reader still
// hears that a key was taken.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <memory>

class QAccessibleEvent;
class QLineEdit;

class QtPasswordAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit QtPasswordAccessible(QLineEdit* edit);

  // A line edit that masks what is typed (every echo mode but the normal one).
  static bool IsPasswordEdit(const QObject* object);
  // The event to send instead of event when it tells a password edit's text or value (the same
  // event, with as many mask characters as it had characters); null when event may go as it is.
  static std::unique_ptr<QAccessibleEvent> Masked(QAccessibleEvent* event);

  QString text(QAccessible::Text type) const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTextInterface: the masked text; the cursor and selection are the field's.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int) override;
  void setSelection(int, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  // One mask character, or the whole mask for any longer unit: it has no words or lines (Qt's
  // own search for a word boundary in it never ends).
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  QLineEdit* edit() const;
  QString shown() const;
  // The unit of the mask that holds offset: [start, end).
  QString unitAt(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                 int* endOffset) const;
};
