// What the tests of a hosted list's looks share: Qt's desktop installed over registered
// controls and pictures, a report list filled as they show one, its host shown with the focus,
// and the host's picture taken at device pixel ratio 2.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <vector>

#include "platform/qt/QtDesktopService.h"
#include "platform/qt/QtListHost.h"
#include "platform/system/CImageList.h"
#include "platform/system/Services.h"

// A widget rendered at device pixel ratio 2 onto magenta, so that any spot nothing painted
// shows. With the environment variable named set, the picture is also saved there as PNG, to
// be looked at.
class Render2x final {
 public:
  Render2x(QWidget& widget, const char* pngVariable);

  const QImage& image() const { return m_image; }
  // The colour at a point in the widget's own (logical) pixels.
  QColor At(int x, int y) const { return QColor(m_image.pixel(2 * x, 2 * y)); }
  // Every seventh device pixel across and down was painted; the first that was not fails.
  ::testing::AssertionResult AllPainted() const;

 private:
  QImage m_image;
};

class ListRenderFixture : public ::testing::Test {
 protected:
  struct Column {
    const char* title;
    int width;
  };

  void SetUp() override;
  // After the test's windows are gone.
  void TearDown() override;

  // Small icons 158 and 151 (every row shows the second), the columns with the last one
  // right-aligned, and a row per entry, its texts column by column. The icons must outlive
  // the list.
  static void FillReportList(HWND list, CImageList& icons, const std::vector<Column>& columns,
                             const std::vector<std::vector<const char*>>& rows);
  // Sized and shown, with the focus in the widget and on the list.
  static void ShowFocused(QtListHost& host, HWND list, int width, int height);

  QtDesktopService desktop;
  ScopedServices installed{&PlatformServices::desktop, &desktop};
};
