/*
 * Presents a password line edit to assistive technology without its characters. Every text it
 * hands out is the mask character repeated to the real length, so offsets, cursor positions and
 * selections stay the same as in the real text and go straight to the edit. Masked rebuilds the
 * accessibility events that carry text for such edits with masked text in their place. Word,
 * sentence and line queries see the whole mask as one unit.
 */
#include "QtPasswordAccessible.h"

#include <QLineEdit>
#include <QStyle>
#include <algorithm>

namespace {

QString MaskOf(const QObject* object, qsizetype length) {
  const auto* edit = qobject_cast<const QLineEdit*>(object);
  // The style's password character is used; a zero or negative hint, or an object that is not a
  // line edit, gives '*'.
  const int mask = edit != nullptr ? edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter,
                                                              nullptr, edit)
                                   : 0;
  return QString(length, mask > 0 ? QChar(static_cast<char16_t>(mask)) : QChar(u'*'));
}

}  // namespace

QtPasswordAccessible::QtPasswordAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

bool QtPasswordAccessible::IsPasswordEdit(const QObject* object) {
  const auto* edit = qobject_cast<const QLineEdit*>(object);
  // Any echo mode other than Normal counts, so no-echo edits are masked too.
  return edit != nullptr && edit->echoMode() != QLineEdit::Normal;
}

std::unique_ptr<QAccessibleEvent> QtPasswordAccessible::Masked(QAccessibleEvent* event) {
  QObject* object = event != nullptr ? event->object() : nullptr;
  // A null result means no replacement was built: the event is not about a password edit or is of
  // another kind.
  if (object == nullptr || !IsPasswordEdit(object)) return nullptr;
  // Each kind that carries text is made again; one built without its text has none to hide.
  switch (event->type()) {
    case QAccessible::TextInserted:
      if (auto* e = dynamic_cast<QAccessibleTextInsertEvent*>(event))
        return std::make_unique<QAccessibleTextInsertEvent>(
            object, e->changePosition(), MaskOf(object, e->textInserted().size()));
      break;
    case QAccessible::TextRemoved:
      if (auto* e = dynamic_cast<QAccessibleTextRemoveEvent*>(event))
        return std::make_unique<QAccessibleTextRemoveEvent>(
            object, e->changePosition(), MaskOf(object, e->textRemoved().size()));
      break;
    case QAccessible::TextUpdated:
      if (auto* e = dynamic_cast<QAccessibleTextUpdateEvent*>(event))
        return std::make_unique<QAccessibleTextUpdateEvent>(
            object, e->changePosition(), MaskOf(object, e->textRemoved().size()),
            MaskOf(object, e->textInserted().size()));
      break;
    case QAccessible::ValueChanged:
      if (auto* e = dynamic_cast<QAccessibleValueChangeEvent*>(event))
        return std::make_unique<QAccessibleValueChangeEvent>(
            object, MaskOf(object, e->value().toString().size()));
      break;
    default:
      break;
  }
  return nullptr;
}

QLineEdit* QtPasswordAccessible::edit() const {
  return qobject_cast<QLineEdit*>(object());
}

QString QtPasswordAccessible::shown() const {
  const QLineEdit* e = edit();
  return e != nullptr ? MaskOf(e, e->text().size()) : QString();
}

QString QtPasswordAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Value) return shown();
  return QAccessibleWidget::text(type);
}

QAccessible::State QtPasswordAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  const QLineEdit* e = edit();
  s.passwordEdit = true;
  s.editable = e != nullptr && !e->isReadOnly();
  // Without an edit the text reads as read-only and not editable.
  s.readOnly = e == nullptr || e->isReadOnly();
  s.selectableText = true;
  return s;
}

void* QtPasswordAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Returning this as the text interface makes the masked methods below answer in place of the
  // base widget's.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

void QtPasswordAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
  const QLineEdit* e = edit();
  // Only selection 0 exists; with no selected text both offsets stay 0.
  if (e == nullptr || selectionIndex != 0 || !e->hasSelectedText()) return;
  *startOffset = e->selectionStart();
  *endOffset = e->selectionEnd();
}

int QtPasswordAccessible::selectionCount() const {
  const QLineEdit* e = edit();
  return e != nullptr && e->hasSelectedText() ? 1 : 0;
}

void QtPasswordAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void QtPasswordAccessible::removeSelection(int) {
  if (QLineEdit* e = edit()) e->deselect();
}

void QtPasswordAccessible::setSelection(int, int startOffset, int endOffset) {
  // The index is ignored, and the end offset becomes a length, e.g. 2 to 5 selects 3 characters.
  if (QLineEdit* e = edit()) e->setSelection(startOffset, endOffset - startOffset);
}

int QtPasswordAccessible::cursorPosition() const {
  const QLineEdit* e = edit();
  return e != nullptr ? e->cursorPosition() : 0;
}

void QtPasswordAccessible::setCursorPosition(int position) {
  if (QLineEdit* e = edit()) e->setCursorPosition(position);
}

QString QtPasswordAccessible::text(int startOffset, int endOffset) const {
  const QString all = shown();
  const int size = static_cast<int>(all.size());
  const int from = std::clamp(startOffset, 0, size);
  // A negative end means the end of the text: with "****", text(1, -1) gives "***", and text(3,
  // 10) is clamped to "*".
  const int to = endOffset < 0 ? size : std::clamp(endOffset, from, size);
  return all.mid(from, to - from);
}

QString QtPasswordAccessible::unitAt(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const {
  const QString all = shown();
  const int size = static_cast<int>(all.size());
  *startOffset = -1;
  *endOffset = -1;
  if (offset < 0 || offset >= size) return QString();
  // One mask character per offset, e.g. offset 2 gives offsets 2 to 3.
  if (boundaryType == QAccessible::CharBoundary) {
    *startOffset = offset;
    *endOffset = offset + 1;
    return all.mid(offset, 1);
  }
  *startOffset = 0;
  *endOffset = size;
  return all;
}

QString QtPasswordAccessible::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
  if (boundaryType == QAccessible::CharBoundary)
    return unitAt(offset - 1, boundaryType, startOffset, endOffset);
  *startOffset = -1;
  *endOffset = -1;
  return QString();
}

QString QtPasswordAccessible::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
  if (boundaryType == QAccessible::CharBoundary)
    return unitAt(offset + 1, boundaryType, startOffset, endOffset);
  *startOffset = -1;
  *endOffset = -1;
  return QString();
}

QString QtPasswordAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
  return unitAt(offset, boundaryType, startOffset, endOffset);
}

int QtPasswordAccessible::characterCount() const {
  const QLineEdit* e = edit();
  // The real length equals the mask's, as every mask is built to that length.
  return e != nullptr ? static_cast<int>(e->text().size()) : 0;
}

QString QtPasswordAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = offset;
  *endOffset = offset;
  return QString();
}
