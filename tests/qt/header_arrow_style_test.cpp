// The header's sort arrow points up for ascending and down for descending under every Qt
// style, whichever way the style's own "sort up" indicator would point.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <memory>

#include "platform/qt/QtDC.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 24;

QImage drawHeader(QWidget& styled, int fmt) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  {
    QtDC dc(painter, image.rect(), &styled);
    HeaderItemPaint item;
    item.rect = RECT{0, 0, kWidth, kHeight};
    item.text = "IP Address";
    item.fmt = fmt;
    dc.DrawHeaderItem(item);
  }
  painter.end();
  return image;
}

// The arrow: the pixels where a sorted item differs from the same item unsorted, counted per
// row from the first row that differs to the last.
std::vector<int> arrowRows(const QImage& sorted, const QImage& plain) {
  std::vector<int> rows;
  for (int y = 0; y < kHeight; ++y) {
    int n = 0;
    for (int x = 0; x < kWidth; ++x)
      if (sorted.pixel(x, y) != plain.pixel(x, y)) ++n;
    if (n > 0 || !rows.empty()) rows.push_back(n);
  }
  while (!rows.empty() && rows.back() == 0) rows.pop_back();
  return rows;
}

class HeaderArrowStyle : public ::testing::TestWithParam<const char*> {};

TEST_P(HeaderArrowStyle, AscendingPointsUpDescendingPointsDown) {
  std::unique_ptr<QStyle> style(QStyleFactory::create(GetParam()));
  ASSERT_NE(style, nullptr) << GetParam();
  QWidget styled;
  styled.setStyle(style.get());

  const QImage plain = drawHeader(styled, HDF_STRING);
  const std::vector<int> up = arrowRows(drawHeader(styled, HDF_STRING | HDF_SORTUP), plain);
  const std::vector<int> down = arrowRows(drawHeader(styled, HDF_STRING | HDF_SORTDOWN), plain);
  ASSERT_GE(up.size(), 3u);
  ASSERT_GE(down.size(), 3u);
  // The tip is the narrow end: at the top going up, at the bottom going down.
  EXPECT_LT(up.front(), up.back());
  EXPECT_GT(down.front(), down.back());
  // The same figure turned over, in the same place.
  EXPECT_EQ(up, std::vector<int>(down.rbegin(), down.rend()));
}

INSTANTIATE_TEST_SUITE_P(Styles, HeaderArrowStyle, ::testing::Values("fusion", "windows"));

}  // namespace
