/*
 * Builds four digit fields with a dot label between each pair inside one sunken frame, and keeps
 * them in step with the platform window's dotted text in both directions: fieldEdited joins the
 * fields and writes them with WM_SETTEXT, and syncFromWindow splits the window's text back into
 * the fields. m_syncing stops either direction from feeding back into the other. Key presses on
 * the fields pass through eventFilter, which moves between fields on dot, space, Backspace, Left
 * and Right. m_justAdvanced ties the automatic move after a third digit to a dot typed right after
 * it, so that one move is made, not two.
 */
#include "QtDialogIpAddress.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "QtAccessibility.h"
#include "QtDialogIpFieldValidator.h"

QtDialogIpAddress::QtDialogIpAddress(HWND control, QWidget* parent)
    : QFrame(parent), m_link(control, [this] { syncFromWindow(); }) {
  QtAccessibility::Install();  // before the parts exist, so that they get the control's voice
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  // One validator is shared by all four fields; it is parented to the frame, so it lives as long
  // as they do.
  auto* validator = new QtDialogIpFieldValidator(this);
  for (size_t i = 0; i < m_fields.size(); ++i) {
    auto* field = new QLineEdit(this);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setValidator(validator);
    field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(this);
    const int index = static_cast<int>(i);
    connect(field, &QLineEdit::textEdited, this, [this, index] { fieldEdited(index); });
    m_fields[i] = field;
    if (i + 1 < m_fields.size()) {
      auto* dot = new QLabel(QStringLiteral("."), this);
      dot->setAlignment(Qt::AlignCenter);
      m_dots[i] = dot;
    }
  }
  // Focus given to the control itself, for example through the tab order, lands in the first
  // field.
  setFocusProxy(m_fields[0]);
  // Fills the fields from the window's text as it is now.
  syncFromWindow();
}

void QtDialogIpAddress::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const QRect area = contentsRect();
  const int dotWidth = fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2;
  // The three dots take their width first and the rest is split in four by integer division; at
  // 100 pixels with 6-pixel dots each field gets 20, and the 2 pixels left over stay at the right.
  const int fieldWidth = (area.width() - 3 * dotWidth) / 4;
  int x = area.left();
  for (size_t i = 0; i < m_fields.size(); ++i) {
    m_fields[i]->setGeometry(x, area.top(), fieldWidth, area.height());
    x += fieldWidth;
    if (i < m_dots.size()) {
      m_dots[i]->setGeometry(x, area.top(), dotWidth, area.height());
      x += dotWidth;
    }
  }
}

void QtDialogIpAddress::syncFromWindow() {
  HWND control = m_link.window();
  if (m_syncing || !IsWindow(control)) return;
  m_syncing = true;
  setEnabled((GetWindowStyle(control) & WS_DISABLED) == 0);
  // Missing parts leave their fields empty and parts past the fourth are ignored: "192.168" fills
  // the first two fields and clears the other two.
  const QStringList parts = QString::fromUtf8(control->text.c_str()).split(QLatin1Char('.'));
  for (size_t i = 0; i < m_fields.size(); ++i) {
    const QString part =
        static_cast<qsizetype>(i) < parts.size() ? parts.at(static_cast<qsizetype>(i)) : QString();
    // Only fields whose text differs are set, so a field being typed in keeps its cursor and
    // selection when its own text comes back.
    if (m_fields[i]->text() != part) m_fields[i]->setText(part);
  }
  m_syncing = false;
}

QString QtDialogIpAddress::dottedText() const {
  QStringList parts;
  for (QLineEdit* field : m_fields) parts << field->text();
  return parts.join(QLatin1Char('.'));
}

int QtDialogIpAddress::cursorOffset() const {
  int offset = 0;
  for (QLineEdit* field : m_fields) {
    if (field->hasFocus()) return offset + field->cursorPosition();
    offset += static_cast<int>(field->text().size()) + 1;
  }
  return -1;
}

void QtDialogIpAddress::fieldEdited(int index) {
  HWND control = m_link.window();
  if (m_syncing || !IsWindow(control)) return;
  // An ordinary edit ends the grace for a dot after an automatic move.
  m_justAdvanced = false;
  const QByteArray text = dottedText().toUtf8();
  // Set around the write so that if the window reports the change back during the call, the fields
  // are not rewritten in the middle of the edit.
  m_syncing = true;
  ::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.constData()));
  m_syncing = false;
  QLineEdit* field = m_fields.at(static_cast<size_t>(index));
  // A third digit with the cursor at the end moves on, selecting the next field's text so typing
  // replaces it; the last field never moves on.
  if (field->text().size() == 3 && field->cursorPosition() == 3 && index + 1 < 4) {
    enterField(index + 1, false);
    m_justAdvanced = true;
  }
}

void QtDialogIpAddress::enterField(int index, bool atEnd) {
  QLineEdit* field = m_fields.at(static_cast<size_t>(index));
  field->setFocus(Qt::OtherFocusReason);
  // atEnd puts the cursor after the text (used when moving back); otherwise all the text is
  // selected.
  if (atEnd)
    field->end(false);
  else
    field->selectAll();
}

int QtDialogIpAddress::indexOf(QObject* field) const {
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i] == field) return static_cast<int>(i);
  return -1;
}

bool QtDialogIpAddress::eventFilter(QObject* watched, QEvent* event) {
  const int index = indexOf(watched);
  // Only key presses on the four fields are handled here; anything else goes on to QFrame.
  if (index < 0 || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  QLineEdit* field = m_fields.at(static_cast<size_t>(index));
  // Read and cleared on every key press, so the grace covers only the key right after the
  // automatic move.
  const bool advanced = m_justAdvanced;
  m_justAdvanced = false;
  if (key->text() == QLatin1String(".") || key->text() == QLatin1String(" ")) {
    // A dot right after moving on by itself is the one the user meant for that move.
    if (!advanced && !field->text().isEmpty() && index + 1 < 4) enterField(index + 1, false);
    // A dot or space is always swallowed, never typed; in an empty field or the last one it does
    // nothing.
    return true;
  }
  const bool noSelection = !field->hasSelectedText();
  // Backspace with the cursor at the start and nothing selected deletes the last character of the
  // field before, even when this field is not empty.
  if (key->key() == Qt::Key_Backspace && noSelection && field->cursorPosition() == 0 && index > 0) {
    enterField(index - 1, true);
    m_fields.at(static_cast<size_t>(index - 1))->backspace();  // an edit: written back
    return true;
  }
  if (key->key() == Qt::Key_Left && noSelection && field->cursorPosition() == 0 && index > 0) {
    enterField(index - 1, true);
    return true;
  }
  // Right at the end of a field enters the next one at its start, selecting nothing.
  if (key->key() == Qt::Key_Right && noSelection &&
      field->cursorPosition() == field->text().size() && index + 1 < 4) {
    m_fields.at(static_cast<size_t>(index + 1))->setFocus(Qt::OtherFocusReason);
    m_fields.at(static_cast<size_t>(index + 1))->home(false);
    return true;
  }
  return QFrame::eventFilter(watched, event);
}
