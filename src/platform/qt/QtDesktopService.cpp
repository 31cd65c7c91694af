/*
 * Answers the desktop service's requests from Qt: pop-up menus are built from a CMenu and run
 * modally, system colour indexes become palette roles, and text is measured with the application
 * font through QtDC's font lookup. The last-input watcher starts in the constructor and again
 * before each menu, so a menu opened from the keyboard can make its first item active.
 */
#include "QtDesktopService.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include "QtDC.h"
#include "QtLastInput.h"
#include "QtMenuBuilder.h"
#include "platform/afx/CMenu.h"
#include "platform/system/SystemCursors.h"

namespace {

// Qt's alpha is dropped; each channel is already 0 to 255, so the casts lose nothing.
COLORREF FromQColor(const QColor& c) {
  return RGB(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()),
             static_cast<unsigned>(c.blue()));
}

// Only hand, horizontal sizing and I-beam have their own Qt shape here; a null handle or any other
// id shows the arrow.
Qt::CursorShape ShapeOf(HCURSOR cursor) {
  if (cursor == nullptr) return Qt::ArrowCursor;
  switch (cursor->id) {
    case IDC_HAND:
      return Qt::PointingHandCursor;
    case IDC_SIZEWE:
      return Qt::SplitHCursor;
    case IDC_IBEAM:
      return Qt::IBeamCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

QtDesktopService::QtDesktopService() {
  QtLastInput::Watch();
}

UINT QtDesktopService::TrackPopupMenu(CMenu& menu, UINT, POINT screenPoint, CWnd* owner) {
  QtLastInput::Watch();
  QMenu popup;
  QtMenuBuilder::Fill(&popup, menu, owner);
  if (QtLastInput::WasKey()) {
    // Opened by a key: the first item is active once the menu shows, so that the first Enter
    // chooses it. When it cannot be chosen none is: Enter must not run an item further down
    // (the device commands are greyed without a selection, and Auto Arrange would be next).
    QAction* first = nullptr;
    for (QAction* action : popup.actions())
      if (first == nullptr && !action->isSeparator() && action->isVisible()) first = action;
    // Queued so that it runs inside exec's own event loop, once the menu is showing.
    if (first != nullptr && first->isEnabled())
      QMetaObject::invokeMethod(
          &popup, [&popup, first] { popup.setActiveAction(first); }, Qt::QueuedConnection);
  }
  // exec blocks in its own event loop until the menu closes; closing it without a choice gives a
  // null action.
  QAction* chosen = popup.exec(QPoint(screenPoint.x, screenPoint.y));
  return QtMenuBuilder::CommandOf(chosen);
}

POINT QtDesktopService::GetCursorPos() {
  const QPoint p = QCursor::pos();
  return POINT{p.x(), p.y()};
}

// Unlisted indexes fall back to the window text colour; grey text is the disabled group's text
// colour.
COLORREF QtDesktopService::GetSysColor(int index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    case COLOR_WINDOW:
      return FromQColor(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT:
      return FromQColor(palette.color(QPalette::Text));
    case COLOR_HIGHLIGHT:
      return FromQColor(palette.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT:
      return FromQColor(palette.color(QPalette::HighlightedText));
    case COLOR_BTNFACE:
      return FromQColor(palette.color(QPalette::Button));
    case COLOR_BTNSHADOW:
      return FromQColor(palette.color(QPalette::Dark));
    case COLOR_BTNTEXT:
      return FromQColor(palette.color(QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT:
      return FromQColor(palette.color(QPalette::Light));
    case COLOR_GRAYTEXT:
      return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_HOTLIGHT:
      return FromQColor(palette.color(QPalette::Link));
    default:
      return FromQColor(palette.color(QPalette::WindowText));
  }
}

// The window handle is ignored: the primary screen's depth is reported, or 32 when there is no
// screen.
int QtDesktopService::BitsPerPixel(HWND) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->depth() : 32;
}

HCURSOR QtDesktopService::LoadSystemCursor(int id) {
  return SystemCursor(id);
}

// The shape goes on whichever widget lies under the pointer now; with none there, nothing changes.
void QtDesktopService::SetCursor(HCURSOR cursor) {
  if (QWidget* under = QApplication::widgetAt(QCursor::pos())) under->setCursor(ShapeOf(cursor));
}

// The width is the advance of the decoded UTF-8 string, and the height is the font's line height
// rather than the text's own ink.
SIZE QtDesktopService::MeasureText(HFONT font, const std::string& text) {
  const QFontMetrics fm(QtDC::FontFor(font, QApplication::font()));
  const QString s = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  return SIZE{fm.horizontalAdvance(s), fm.height()};
}

// Qt's leading is reported as the external leading.
TEXTMETRIC QtDesktopService::FontMetrics(HFONT font) {
  const QFontMetrics fm(QtDC::FontFor(font, QApplication::font()));
  TEXTMETRIC tm;
  tm.tmHeight = fm.height();
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmExternalLeading = fm.leading();
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  return tm;
}
