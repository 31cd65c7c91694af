#include "QtDialogEditValidator.h"

#include <algorithm>

#include "platform/system/SecureWipe.h"
#include "platform/system/WindowSystem.h"

namespace {

int Utf8Bytes(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// The code point at text[at] and the UTF-16 units it takes; a lone surrogate is encoded as the
// replacement character.
char32_t CodePointAt(const QString& text, int at, int& units) {
  units = 1;
  const QChar c = text.at(at);
  if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
    units = 2;
    return QChar::surrogateToUcs4(c, text.at(at + 1));
  }
  return c.isSurrogate() ? 0xFFFD : c.unicode();
}

// Bytes of UTF-8 of text[from, to), counted where it lies.
int Utf8BytesOf(const QString& text, int from, int to) {
  int bytes = 0;
  for (int at = from, units = 1; at < to; at += units)
    bytes += Utf8Bytes(CodePointAt(text, at, units));
  return bytes;
}

// The number of UTF-16 units of text[from, to) from its start whose encoding fits in room
// bytes, ending between characters.
int FitUnits(const QString& text, int from, int to, int room) {
  int at = from;
  int used = 0;
  while (at < to) {
    int units = 1;
    const int bytes = Utf8Bytes(CodePointAt(text, at, units));
    if (used + bytes > room) break;
    used += bytes;
    at += units;
  }
  return at - from;
}

// Overwrites a text this object alone holds before it is released. One whose buffer others
// share (the line edit's own) is only let go: writing would copy it first.
void Wipe(QString& text) {
  if (text.isDetached() && text.capacity() > 0) {
    QChar* data = text.data();
    SecureWipe(data, static_cast<std::size_t>(text.capacity()) * sizeof(QChar));
  }
  text.clear();
}

}  // namespace

QtDialogEditValidator::QtDialogEditValidator(HWND edit, QObject* parent)
    : QValidator(parent), m_edit(edit) {}

QtDialogEditValidator::~QtDialogEditValidator() {
  Wipe(m_accepted);
}

void QtDialogEditValidator::setAccepted(const QString& text) {
  // A copy of its own, so that it can be wiped: the field's text may be a password.
  Wipe(m_accepted);
  m_accepted = QString(text.constData(), text.size());
}

int QtDialogEditValidator::Utf8Length(const QString& text) {
  return Utf8BytesOf(text, 0, static_cast<int>(text.size()));
}

QValidator::State QtDialogEditValidator::validate(QString& input, int& pos) const {
  if (!IsWindow(m_edit)) return Acceptable;
  const QString& before = m_accepted;
  pos = std::clamp(pos, 0, static_cast<int>(input.size()));
  // The text after the cursor is what was after the change before it; the new text sits
  // between the common start and that tail.
  int tail = 0;
  const int maxTail =
      std::min(static_cast<int>(input.size()) - pos, static_cast<int>(before.size()));
  while (tail < maxTail && input.at(input.size() - 1 - tail) == before.at(before.size() - 1 - tail))
    ++tail;
  int head = 0;
  const int maxHead = std::min(pos, static_cast<int>(before.size()) - tail);
  while (head < maxHead && input.at(head) == before.at(head)) ++head;
  const int insertedEnd = static_cast<int>(input.size()) - tail;
  if (insertedEnd <= head) return Acceptable;  // only deleted

  // Everything is measured and cut in the input itself: no copy of a typed password is made.
  const int kept =
      Utf8BytesOf(input, 0, head) + Utf8BytesOf(input, insertedEnd, static_cast<int>(input.size()));
  const auto limit = static_cast<long long>(::SendMessage(m_edit, EM_GETLIMITTEXT, 0, 0));
  const long long room = std::max(0LL, limit - kept);
  const int fit =
      FitUnits(input, head, insertedEnd, static_cast<int>(std::min<long long>(room, 1 << 30)));
  const bool changed = input != before;
  input.remove(head + fit, insertedEnd - head - fit);
  if ((GetWindowStyle(m_edit) & ES_UPPERCASE) != 0)
    for (int at = head; at < head + fit; ++at) {
      const QChar c = input.at(at);
      if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        input[at] = QChar(c.unicode() - 'a' + 'A');
    }
  if (changed && input == before) return Invalid;  // nothing of it fits
  pos = head + fit;
  return Acceptable;
}
