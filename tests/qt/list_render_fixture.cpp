/*
 * Helpers for tests that render a hosted report list. SetUp registers the controls and the
 * program's images. FillReportList builds columns, icons and rows through list-view messages.
 * ShowFocused shows the host with the focus and flushes Qt's events. Render2x then takes the
 * host's picture at twice its size, and TearDown resets the window system once the test's windows
 * are gone.
 */
#include "qt/list_render_fixture.h"

#include <QApplication>
#include <QWidget>

#include "platform/controls/CommonControls.h"
#include "platform/system/WindowSystem.h"
#include "res/ProgramResources.h"

Render2x::Render2x(QWidget& widget, const char* pngVariable)
    : m_image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied) {
  m_image.setDevicePixelRatio(2.0);
  m_image.fill(Qt::magenta);
  widget.render(&m_image);
  // An unset or empty variable saves nothing.
  if (const QByteArray path = qgetenv(pngVariable); !path.isEmpty())
    m_image.save(QString::fromLocal8Bit(path));
}

::testing::AssertionResult Render2x::AllPainted() const {
  // Only a grid of every seventh pixel is checked. The first magenta pixel found is reported with
  // its device coordinates.
  for (int y = 0; y < m_image.height(); y += 7)
    for (int x = 0; x < m_image.width(); x += 7)
      if (QColor(m_image.pixel(x, y)) == QColor(Qt::magenta))
        return ::testing::AssertionFailure() << "unpainted at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

void ListRenderFixture::SetUp() {
  RegisterCommonControls();
  RegisterImages();
}

void ListRenderFixture::TearDown() {
  ResetWindowSystem();
}

void ListRenderFixture::FillReportList(HWND list, CImageList& icons,
                                       const std::vector<Column>& columns,
                                       const std::vector<std::vector<const char*>>& rows) {
  icons.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1);
  icons.AddIcon(158);
  // The list gets the image list's handle only, so icons must stay alive as long as the list.
  icons.AddIcon(151);
  ::SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons.m_hImageList));
  const int count = static_cast<int>(columns.size());
  for (int c = 0; c < count; ++c) {
    LVCOLUMNA col;
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // Only the last column is right-aligned.
    col.fmt = c == count - 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    col.cx = columns[static_cast<size_t>(c)].width;
    col.pszText = const_cast<char*>(columns[static_cast<size_t>(c)].title);
    ::SendMessage(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
  }
  int row = 0;
  for (const auto& fields : rows) {
    LVITEMA item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    // Image index 1 is the second icon added, 151.
    item.iImage = 1;
    item.pszText = const_cast<char*>(fields[0]);
    ::SendMessage(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Extra fields past the last column and missing trailing fields are both skipped.
    for (int c = 1; c < count && c < static_cast<int>(fields.size()); ++c) {
      LVITEMA cell;
      cell.iSubItem = c;
      cell.pszText = const_cast<char*>(fields[static_cast<size_t>(c)]);
      ::SendMessage(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row),
                    reinterpret_cast<LPARAM>(&cell));
    }
    ++row;
  }
}

void ListRenderFixture::ShowFocused(QtListHost& host, HWND list, int width, int height) {
  host.resize(width, height);
  host.show();
  host.setFocus();
  ::SetFocus(list);
  QApplication::processEvents();
}
