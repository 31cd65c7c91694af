// The main window under a dark palette (as a dark desktop theme gives it): the sort column's
// band stands out from the list's background, and the toolbar and the logo show the pictures
// made for a dark background; back on a light palette the toolbar takes its own again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPalette>
#include <cstdlib>

#include "platform/qt/QtFrameToolBar.h"
#include "platform/qt/QtImages.h"
#include "platform/system/Resources.h"
#include "qt/main_window_fixture.h"
#include "res/ResourceIds.h"

namespace {

// Sets dark window and button colors, a darker base and light text in the active, inactive and
// disabled groups alike, so no widget state falls back to light colors.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(53, 53, 53);
  const QColor base(36, 36, 36);
  const QColor text(238, 238, 236);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    dark.setColor(group, QPalette::Window, window);
    dark.setColor(group, QPalette::Button, window);
    dark.setColor(group, QPalette::Base, base);
    dark.setColor(group, QPalette::Text, text);
    dark.setColor(group, QPalette::WindowText, text);
    dark.setColor(group, QPalette::ButtonText, text);
  }
  return dark;
}

// The dark palette is set before the fixture builds the window, so the window starts dark.
// TearDown restores the saved palette only after the window is gone, so later tests start light.
class DarkPalette : public MainWindowFixture {
 protected:
  void SetUp() override {
    m_light = QApplication::palette();
    QApplication::setPalette(::DarkPalette());
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    QApplication::setPalette(m_light);
  }
  // Returns the firmware button's icon at 32 by 32 as an image. It returns a null image if the
  // toolbar or the action is missing, so the caller's null check reports that case.
  QImage FirmwareIcon() const {
    auto* toolbar = window->findChild<QtFrameToolBar*>();
    QAction* action = toolbar != nullptr ? toolbar->actionFor(ID_UPDATE_FIRMWARE) : nullptr;
    return action != nullptr ? action->icon().pixmap(QSize(32, 32)).toImage() : QImage();
  }

 private:
  QPalette m_light;
};

// Sum of the absolute differences of the red, green and blue bytes; for example, RGB(36,36,36)
// against RGB(51,51,51) gives 15 + 15 + 15 = 45.
int Distance(COLORREF a, COLORREF b) {
  return std::abs(static_cast<int>(GetRValue(a)) - static_cast<int>(GetRValue(b))) +
         std::abs(static_cast<int>(GetGValue(a)) - static_cast<int>(GetGValue(b))) +
         std::abs(static_cast<int>(GetBValue(a)) - static_cast<int>(GetBValue(b)));
}

TEST_F(DarkPalette, TheSortBandStandsOutFromTheDarkBackground) {
  const auto background = static_cast<COLORREF>(view->SendMessage(LVM_GETBKCOLOR));
  ASSERT_EQ(background, RGB(36, 36, 36)) << "the list takes the palette's base";
  view->ShowSortState();
  ASSERT_TRUE(view->SortDisplay().TintOn());
  EXPECT_GE(Distance(view->SortDisplay().Tint(), background), 45)
      << "a tenth more of 36 was 39: nobody sees it";
}

TEST_F(DarkPalette, TheLogoAndTheFirmwareButtonShowTheirDarkPictures) {
  const ImageResource& logo = ResourceTable::Get().images.at(IDB_LOGO);
  ASSERT_NE(logo.onDark, nullptr);
  // While the palette is dark, ForPalette picks the onDark image, and Pixmap at scale 1 must
  // decode exactly that image's PNG bytes.
  EXPECT_EQ(&QtImages::ForPalette(logo), logo.onDark.get());
  const QImage dark = QtImages::Pixmap(logo, 1.0).toImage();
  const QImage made =
      QImage::fromData(logo.onDark->png.data(), static_cast<int>(logo.onDark->png.size()));
  EXPECT_EQ(dark.convertToFormat(QImage::Format_ARGB32),
            made.convertToFormat(QImage::Format_ARGB32));

  const QImage onDark = FirmwareIcon();
  ASSERT_FALSE(onDark.isNull());
  // Switching to a light palette at run time makes ForPalette return the light image again, and
  // the toolbar must rebuild the firmware icon.
  QApplication::setPalette(QPalette(QColor(239, 239, 239)));
  QApplication::processEvents();
  EXPECT_EQ(&QtImages::ForPalette(logo), &logo);
  const QImage onLight = FirmwareIcon();
  EXPECT_NE(onDark, onLight) << "the toolbar follows the palette";
}

}  // namespace
