// A one-line label that never asks for the width of its text: what does not fit ends in an
// ellipsis, and the whole text stays its tooltip and accessible description. A long message
// must not widen the window that holds it past the screen.
#pragma once

#include <QLabel>

class QtElidedLabel final : public QLabel {
  Q_OBJECT

 public:
  explicit QtElidedLabel(QWidget* parent = nullptr);

  void setFullText(const QString& text);
  // Whether the text shown is shorter than the whole text.
  bool isElided() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
