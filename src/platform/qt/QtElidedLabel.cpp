/*
 * Draws the text itself, cut to the contents width with a trailing ellipsis, while text() keeps
 * the whole string. setFullText stores that string once as text, tooltip and accessible
 * description. The size hints ask for one line's height and little or no width, so the layout
 * decides how wide the label is.
 */
#include "QtElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

QtElidedLabel::QtElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void QtElidedLabel::setFullText(const QString& text) {
  // Equal text returns early, so repeated updates cause no repaint.
  if (text == this->text()) return;
  setText(text);
  setToolTip(text);
  setAccessibleDescription(text);
  update();
}

bool QtElidedLabel::isElided() const {
  const QFontMetrics fm(font());
  return fm.horizontalAdvance(text()) > contentsRect().width();
}

QSize QtElidedLabel::sizeHint() const {
  // The height of one line; the width is whatever the layout has left.
  const QSize full = QLabel::sizeHint();
  return {fontMetrics().averageCharWidth() * 8, full.height()};
}

QSize QtElidedLabel::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

void QtElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect area = contentsRect();
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
  style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                        shown, foregroundRole());
}
