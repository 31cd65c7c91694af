// The screen device context: texts, fills, lines, images and the style's looks, checked on
// the pixels of an image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QPrinter>
#include <memory>

#include "platform/qt/QtDC.h"
#include "platform/qt/QtImages.h"
#include "platform/system/CFont.h"
#include "platform/system/CImageList.h"

namespace {

// Opaque white as a QRgb; blankImage fills with it and inkColumns counts any other pixel as ink,
// so what a test drew shows up as a departure from this value.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Each test draws onto a fresh 200 x 60 image by default, filled white so that every later pixel
// check can compare against kWhite.
QImage blankImage(int w = 200, int h = 60) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(kWhite);
  return image;
}

// Columns holding any pixel that is not white.
std::pair<int, int> inkColumns(const QImage& image) {
  // Both stay -1 when no column holds ink, which BadPicturesDrawNothing relies on to prove nothing
  // was drawn.
  int first = -1;
  int last = -1;
  // Scans column by column from the left; the break leaves a column at its first non-white pixel,
  // so first ends as the leftmost inked column and last as the rightmost. Example: ink only in
  // columns 12 and 30 gives {12, 30}.
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != kWhite) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

std::shared_ptr<ImageResource> solidImage(int w, int h, std::uint32_t argb) {
  auto image = std::make_shared<ImageResource>();
  image->width = w;
  image->height = h;
  // One ARGB value per pixel, w * h of them, e.g. 256 for 16 x 16; the size_t cast makes the
  // product in size_t rather than int.
  image->argb.assign(static_cast<std::size_t>(w) * h, argb);
  return image;
}

// Much wider than the 80-pixel rectangles drawn into below, so the text cannot fit and eliding or
// clipping decides where the ink ends.
const std::string kLongText = "A device name far too long for its little cell in the list";

}  // namespace

// Each case draws kLongText into x 10..90 and finds the inked columns: with an ellipsis or with
// clipping the last ink stays left of 90, while DT_NOCLIP without an ellipsis lets the text run
// past it.
TEST(QtDCText, EllipsisKeepsTheTextInsideTheRect) {
  struct Case {
    const char* name;
    UINT format;
    bool staysInside;
  };
  const Case cases[] = {
      {"end ellipsis, no clip", DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS, true},
      {"clipped", DT_SINGLELINE | DT_NOPREFIX, true},
      {"neither clip nor ellipsis", DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = blankImage();
    {
      QtDC dc(&image);
      // A transparent background leaves only glyph pixels as ink, so the measured columns are
      // those of the text itself.
      dc.SetBkMode(TRANSPARENT);
      RECT rect{10, 10, 90, 40};
      dc.DrawText(kLongText, rect, c.format);
    }
    const auto [first, last] = inkColumns(image);
    EXPECT_GE(first, 10);
    if (c.staysInside) {
      EXPECT_LT(last, 90);
    } else {
      EXPECT_GE(last, 90);
    }
  }
}

TEST(QtDCText, EllipsisEndsTheVisibleTextWithTheEllipsisCharacter) {
  QImage shortened = blankImage();
  QImage exact = blankImage();
  {
    QtDC dc(&shortened);
    RECT rect{0, 0, 80, 30};
    dc.DrawText(kLongText, rect, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  {
    // The same rectangle wide enough shows the full text: the elided drawing differs.
    QtDC dc(&exact);
    RECT rect{0, 0, 80, 30};
    dc.DrawText(kLongText, rect, DT_SINGLELINE | DT_NOPREFIX);
  }
  // QImage equality compares every pixel, so a single changed pixel from the elided ending makes
  // the two drawings differ.
  EXPECT_NE(shortened, exact);
}

// Draws "IP" into x 20..180 with each horizontal alignment and measures the blank gap left of and
// right of the ink.
TEST(QtDCText, AlignmentFlagsPlaceTheText) {
  struct Case {
    const char* name;
    UINT align;
  };
  const Case cases[] = {{"left", DT_LEFT}, {"centre", DT_CENTER}, {"right", DT_RIGHT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = blankImage();
    {
      QtDC dc(&image);
      RECT rect{20, 0, 180, 40};
      dc.DrawText("IP", rect, DT_SINGLELINE | DT_VCENTER | c.align);
    }
    const auto [first, last] = inkColumns(image);
    ASSERT_GE(first, 0);
    const int leftGap = first - 20;
    // The rect's right edge 180 is exclusive, so 179 is its last pixel; e.g. ink in columns
    // 95..104 gives gaps of 75 and 75, which the centre case accepts.
    const int rightGap = 179 - last;
    if (c.align == DT_LEFT) {
      EXPECT_LT(leftGap, 5);
    } else if (c.align == DT_RIGHT) {
      EXPECT_LT(rightGap, 5);
    } else {
      // Centred text need not sit on an exact pixel, so the two gaps may differ by up to 4.
      EXPECT_NEAR(leftGap, rightGap, 4);
    }
  }
}

TEST(QtDCText, OpaqueModeFillsTheTextBackgroundTransparentDoesNot) {
  // Both background modes are drawn over the same green background colour; only OPAQUE may paint
  // it.
  for (int mode : {OPAQUE, TRANSPARENT}) {
    QImage image = blankImage();
    {
      QtDC dc(&image);
      dc.SetBkMode(mode);
      dc.SetBkColor(RGB(0, 255, 0));
      dc.TextOut(5, 5, "Gateway");
    }
    // (6, 6) lies just inside the text's start at (5, 5); the check passes when that pixel is
    // green exactly when the mode is OPAQUE.
    EXPECT_EQ(image.pixel(6, 6) == qRgb(0, 255, 0), mode == OPAQUE) << "mode " << mode;
  }
}

TEST(QtDCText, InvalidUtf8IsDrawnWithoutHarm) {
  QImage image = blankImage();
  QtDC dc(&image);
  RECT rect{0, 0, 200, 60};
  // The explicit length of 16 keeps the bytes after the embedded NUL, which building from a plain
  // C string would drop.
  const std::string bytes("\xff\xfe\xc3(\x80 name\0tail", 16);
  // Passes when DrawText returns a positive result and TextOut reports success for these bytes.
  EXPECT_GT(dc.DrawText(bytes, rect, DT_SINGLELINE | DT_END_ELLIPSIS), 0);
  EXPECT_TRUE(dc.TextOut(0, 0, bytes));
}

// RGB() puts red in the low byte of a COLORREF while a QRgb keeps red in bits 16-23, so the fill
// must swap them for RGB(10, 20, 30) to read back as qRgb(10, 20, 30).
TEST(QtDCDrawing, ColourRefIsBlueGreenRed) {
  QImage image = blankImage();
  {
    QtDC dc(&image);
    dc.FillSolidRect(RECT{2, 3, 12, 13}, RGB(10, 20, 30));
  }
  EXPECT_EQ(image.pixel(2, 3), qRgb(10, 20, 30));
  EXPECT_EQ(image.pixel(11, 12), qRgb(10, 20, 30));
  // Right and bottom are exclusive: the rect 2..12 by 3..13 covers pixels 2..11 and 3..12, so (12,
  // 12) and (11, 13), just outside it, stay white.
  EXPECT_EQ(image.pixel(12, 12), kWhite);
  EXPECT_EQ(image.pixel(11, 13), kWhite);
}

// As in GDI, a line covers its start point but not its end: 10 to 20 rightwards inks 10..19, and
// 20 to 10 leftwards inks 20..11.
TEST(QtDCDrawing, LinesLeaveOutTheirEndPoint) {
  struct Case {
    const char* name;
    POINT from, to;
    QPoint drawnFirst, drawnLast, notDrawn;
  };
  const Case cases[] = {
      {"rightwards", {10, 5}, {20, 5}, {10, 5}, {19, 5}, {20, 5}},
      {"leftwards", {20, 5}, {10, 5}, {20, 5}, {11, 5}, {10, 5}},
      {"downwards", {7, 10}, {7, 30}, {7, 10}, {7, 29}, {7, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = blankImage();
    {
      QtDC dc(&image);
      dc.DrawLine(c.from, c.to, RGB(255, 0, 0));
    }
    EXPECT_EQ(image.pixel(c.drawnFirst), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(c.drawnLast), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(c.notDrawn), kWhite);
  }
}

// The first rect is filled with the palette's highlight colour itself; the second, with 240 grey,
// must come out exactly as given.
TEST(QtDCDrawing, SystemHighlightSelectionCoversTheRectOtherColoursAreFilledAsGiven) {
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const COLORREF highlightRef = RGB(highlight.red(), highlight.green(), highlight.blue());
  QImage image = blankImage();
  {
    QtDC dc(&image);
    dc.DrawSelectionBackground(RECT{0, 0, 100, 20}, true, highlightRef);
    dc.DrawSelectionBackground(RECT{0, 30, 100, 50}, false, RGB(240, 240, 240));
  }
  // Corners (1, 1) and (98, 18) sit inside 0..99 by 0..19, checking that the highlight covers the
  // whole rect; (50, 25) lies in the gap between the two rects.
  for (QPoint p : {QPoint(1, 1), QPoint(50, 10), QPoint(98, 18)})
    EXPECT_EQ(QColor(image.pixel(p)), highlight) << p.x() << "," << p.y();
  EXPECT_EQ(image.pixel(50, 40), qRgb(240, 240, 240));
  EXPECT_EQ(image.pixel(50, 25), kWhite);
}

// For an image the caps are its own size and 32 bits per pixel for ARGB32, and the clip box spans
// the whole image.
TEST(QtDCDrawing, DeviceCapsDescribeTheDevice) {
  QImage image = blankImage(320, 100);
  QtDC dc(&image);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 320);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 100);
  EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
  EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSY), 0);
  const RECT clip = dc.GetClipBox();
  EXPECT_EQ(clip.right, 320);
  EXPECT_EQ(clip.bottom, 100);
}

TEST(QtDCFonts, LogicalFontBecomesTheDrawingFont) {
  LOGFONTA lf;
  // The negative height is read as a pixel size, so -20 must give pixelSize 20.
  lf.lfHeight = -20;
  lf.lfUnderline = 1;
  lf.lfWeight = FW_BOLD;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  const QFont base = QApplication::font();
  const QFont f = QtDC::FontFor(font, base);
  EXPECT_TRUE(f.underline());
  EXPECT_EQ(f.pixelSize(), 20);
  EXPECT_EQ(f.weight(), QFont::Bold);
  // With no font, FontFor hands back the base font unchanged.
  EXPECT_EQ(QtDC::FontFor(nullptr, base), base);

  QImage image = blankImage();
  QtDC dc(&image);
  // Metrics and the width of "MAC" are taken with the starting font so they can be compared after
  // the bold, underlined, 20-pixel font is chosen.
  TEXTMETRIC before;
  dc.GetTextMetrics(&before);
  const SIZE plain = dc.GetTextExtent("MAC");
  // SelectFont returns the font selected before: nullptr the first time, then this font's handle
  // when nullptr is selected back.
  EXPECT_EQ(dc.SelectFont(font), nullptr);
  TEXTMETRIC after;
  dc.GetTextMetrics(&after);
  EXPECT_GT(dc.GetTextExtent("MAC").cx, plain.cx);
  EXPECT_NE(after.tmHeight, before.tmHeight);
  EXPECT_EQ(dc.SelectFont(nullptr), font.GetSafeHandle());
}

TEST(QtDCImages, ImageIsCutToTheGivenSizeAndBlendedWhenSelected) {
  CImageList list;
  list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
  list.m_hImageList->Add(solidImage(16, 16, 0xFF0000FFu));  // opaque blue
  QImage image = blankImage();
  {
    QtDC dc(&image);
    // Drawn at (10, 10) with a size of 8 x 4, the 16 x 16 blue image is cut to pixels 10..17 by
    // 10..13; the checks at (18, 13) and (17, 14) fall just outside it.
    dc.DrawImage(list, 0, 10, 10, 8, 4, CLR_NONE, CLR_DEFAULT, ILD_NORMAL, SRCCOPY);
    // A size of 0 x 0 draws the whole 16 x 16 cell at (40, 10); ILD_BLEND50 with a red colour
    // mixes it about half and half, giving red near 128 and blue near 127.
    dc.DrawImage(list, 0, 40, 10, 0, 0, CLR_NONE, RGB(255, 0, 0), ILD_BLEND50, SRCCOPY);
  }
  EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(17, 13), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(18, 13), kWhite);
  EXPECT_EQ(image.pixel(17, 14), kWhite);
  const QColor blended(image.pixel(45, 15));
  EXPECT_NEAR(blended.red(), 128, 2);
  EXPECT_NEAR(blended.blue(), 127, 2);
  // (55, 25) is the cell's far corner, 40 + 15 and 10 + 15, so the blend covers the whole cell
  // evenly.
  EXPECT_EQ(image.pixel(55, 25), blended.rgb());  // the whole 16 x 16 cell
}

TEST(QtDCImages, TransparentPixelsKeepTheGround) {
  CImageList list;
  list.Create(2, 1, ILC_COLOR32 | ILC_MASK, 0, 1);
  auto picture = solidImage(2, 1, 0xFF000000u);
  // An alpha of 0 makes the second pixel see-through, so the white ground under it must survive
  // while the first pixel is drawn black.
  picture->argb[1] = 0;  // what AddMasked makes of the mask colour
  list.m_hImageList->Add(picture);
  QImage image = blankImage();
  {
    QtDC dc(&image);
    dc.DrawImage(list, 0, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL, SRCCOPY);
  }
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), kWhite);
}

// The cache is cleared first so the 30 draws of the same image start cold; the decode count may
// rise by only one.
TEST(QtDCImages, DecodedOnceThenTakenFromTheCache) {
  QtImages::ClearCache();
  CImageList list;
  list.Create(16, 16, ILC_COLOR32, 0, 1);
  list.m_hImageList->Add(solidImage(16, 16, 0xFF00FF00u));
  QImage image = blankImage();
  const int before = QtImages::DecodeCount();
  {
    QtDC dc(&image);
    for (int row = 0; row < 30; ++row)
      dc.DrawImage(list, 0, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL, SRCCOPY);
  }
  EXPECT_EQ(QtImages::DecodeCount() - before, 1);
}

// The same ImageResource object is drawn twice with different pixels, and the second pixmap must
// show the new colour, so a cached picture may not be reused on the resource's address alone.
TEST(QtDCImages, ChangedPixelsAtTheSameAddressAreDecodedAgain) {
  // The arrow images are rebuilt in a new colour after a colour change; a freed resource's
  // address may come back for the new one.
  ImageResource resource;
  resource.width = 1;
  resource.height = 1;
  resource.argb = {0xFF808080u};
  EXPECT_EQ(QtImages::Pixmap(resource, 1.0).toImage().pixel(0, 0), qRgb(128, 128, 128));
  resource.argb = {0xFF204060u};
  EXPECT_EQ(QtImages::Pixmap(resource, 1.0).toImage().pixel(0, 0), qRgb(0x20, 0x40, 0x60));
}

TEST(QtDCImages, BadPicturesDrawNothing) {
  struct Case {
    const char* name;
    ImageResource resource;
  };
  ImageResource garbage;
  garbage.width = 16;
  garbage.height = 16;
  // The bytes start like the PNG signature but are not a PNG that can be decoded.
  garbage.png = {0x89, 'P', 'N', 'G', 1, 2, 3};
  ImageResource shortPixels;
  shortPixels.width = 16;
  shortPixels.height = 16;
  // 10 pixels where 16 x 16 needs 256.
  shortPixels.argb.assign(10, 0xFF000000u);
  ImageResource noSize;
  noSize.argb.assign(4, 0xFF000000u);
  const Case cases[] = {{"undecodable bytes", garbage},
                        {"fewer pixels than the size", shortPixels},
                        {"no size", noSize}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImageList list;
    list.Create(16, 16, ILC_COLOR32, 0, 1);
    list.m_hImageList->Add(std::make_shared<ImageResource>(c.resource));
    QImage image = blankImage();
    {
      QtDC dc(&image);
      dc.DrawImage(list, 0, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL, SRCCOPY);
      // Index 5 is past the one image in the list, and the next call passes no list at all; none
      // of the three draws may leave ink.
      dc.DrawImage(list, 5, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL, SRCCOPY);
      dc.DrawImage(nullptr, 0, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL, SRCCOPY);
    }
    EXPECT_EQ(inkColumns(image).first, -1);
  }
}

TEST(QtDCImages, DoubleSizePictureIsUsedOnHighDensityDevices) {
  // Encodes a solid square as PNG bytes, to fill the resource's png and png2x fields.
  auto pngOf = [](QRgb colour, int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  ImageResource resource;
  resource.width = 4;
  resource.height = 4;
  resource.png = pngOf(qRgb(255, 0, 0), 4);
  resource.png2x = pngOf(qRgb(0, 0, 255), 8);
  const QPixmap normal = QtImages::Pixmap(resource, 1.0);
  // At scale 2.0 the 8 x 8 blue picture is chosen, yet its device-independent size stays the 4 x 4
  // of the resource.
  const QPixmap dense = QtImages::Pixmap(resource, 2.0);
  EXPECT_EQ(normal.toImage().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(dense.toImage().pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(dense.deviceIndependentSize().toSize(), QSize(4, 4));
}

TEST(QtDCHeader, SortIndicatorAndImageAreDrawn) {
  // Paints one 160 x 24 header item with the text "IP", the given format flags and image 0 of the
  // given list, and returns the picture.
  auto draw = [](int fmt, HIMAGELIST images) {
    QImage image = blankImage(160, 24);
    QtDC dc(&image);
    HeaderItemPaint item;
    item.rect = RECT{0, 0, 160, 24};
    item.text = "IP";
    item.fmt = fmt;
    item.images = images;
    item.image = 0;
    dc.DrawHeaderItem(item);
    return image;
  };
  const QImage plain = draw(HDF_STRING, nullptr);
  EXPECT_NE(draw(HDF_STRING | HDF_SORTUP, nullptr), plain);
  EXPECT_NE(draw(HDF_STRING | HDF_SORTDOWN, nullptr), plain);
  EXPECT_NE(draw(HDF_STRING | HDF_SORTUP, nullptr), draw(HDF_STRING | HDF_SORTDOWN, nullptr));

  CImageList arrows;
  arrows.Create(9, 5, ILC_COLOR24 | ILC_MASK, 2, 0);
  arrows.m_hImageList->Add(solidImage(9, 5, 0xFFFF00FFu));
  const QImage withImage = draw(HDF_STRING | HDF_IMAGE | HDF_BITMAP_ON_RIGHT, arrows);
  // Row 12 is the middle of the 24-pixel item; the first magenta pixel along it marks where the
  // arrow image's left edge was drawn.
  int magentaLeft = -1;
  for (int x = 0; x < withImage.width() && magentaLeft < 0; ++x)
    if (withImage.pixel(x, 12) == qRgb(255, 0, 255)) magentaLeft = x;
  // Just after the short left-aligned text, not at the far right of the item.
  EXPECT_GT(magentaLeft, 10);
  EXPECT_LT(magentaLeft, 60);
}

// Two pages are printed to a PDF, each ended by NEWFRAME; the page tree's "/Count 2" entry shows
// that the second NEWFRAME added no empty third page, and a second ENDDOC returns 0 because the
// document is already finished.
TEST(QtDCPrinter, EachNewFrameEndsOnePageAndEndDocFinishesTheFile) {
  const QString path = QDir::temp().filePath("lanorix_qtdc_print_test.pdf");
  QFile::remove(path);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  {
    QtDC dc(&printer);
    ASSERT_TRUE(dc.isActive());
    // On a printer the caps report the printer's own resolution and page width.
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), printer.resolution());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), printer.width());
    dc.TextOut(100, 100, "Gateway-A\t192.168.1.10");
    EXPECT_EQ(dc.Escape(NEWFRAME), 1);
    dc.TextOut(100, 100, "Test bench\t192.168.1.15");
    EXPECT_EQ(dc.Escape(NEWFRAME), 1);  // the last page's end adds no empty page
    EXPECT_EQ(dc.Escape(ENDDOC), 1);
    EXPECT_EQ(dc.Escape(ENDDOC), 0);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("/Count 2"));
  file.close();
  QFile::remove(path);
}

TEST(QtDCPrinter, NewFrameOnAScreenPictureDoesNothing) {
  // An image has no pages, so NEWFRAME returns 0.
  QImage image = blankImage();
  QtDC dc(&image);
  EXPECT_EQ(dc.Escape(NEWFRAME), 0);
}
