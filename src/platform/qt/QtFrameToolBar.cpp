/*
 * Mirrors a CToolBar as a QToolBar with one QAction per button, carrying the command id in its
 * data. Separators are kept as null entries, so action indices match the bar's button indices. A
 * triggered action sends WM_COMMAND to the frame; hovering a button sets the frame's fly-by
 * command. ButtonsChanged copies enabled and checked states, and SetIcons rebuilds the pictures on
 * a palette change. GetDC lends one QtDC over an offscreen image, and ReleaseDC makes that image
 * the overlay painted over the toolbar.
 */
#include "QtFrameToolBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

#include "QtDC.h"
#include "QtImages.h"
#include "platform/afx/CFrameWnd.h"

namespace {

// The platform's toolbar button: the image plus a 7 x 6 pixel frame.
constexpr int kButtonExtraWidth = 7;
constexpr int kButtonExtraHeight = 6;

// Cuts cell number image out of a strip whose cells lie side by side. For example, image 3 with
// width 32 in a strip of ratio 2 starts at x = 192 and is 64 wide. A ratio whose pixmap is null is
// skipped, so the icon may hold one size or none.
QIcon ButtonIcon(const ImageResource& strip, int image, QSize size) {
  QIcon icon;
  for (qreal dpr : {1.0, 2.0}) {
    QPixmap all = QtImages::Pixmap(strip, dpr);
    if (all.isNull()) continue;
    const qreal scale = all.devicePixelRatio();
    const QRect cell(qRound(image * size.width() * scale), 0, qRound(size.width() * scale),
                     qRound(size.height() * scale));
    QPixmap one = all.copy(cell);
    one.setDevicePixelRatio(scale);
    icon.addPixmap(one);
  }
  return icon;
}

}  // namespace

QtFrameToolBar::QtFrameToolBar(CToolBar& bar, CFrameWnd& frame, QWidget* parent)
    : QToolBar(parent), m_bar(bar), m_frame(frame) {
  setObjectName("toolbar");
  // What View > Tool Bar calls it; a screen reader names the bar by it.
  setWindowTitle(QStringLiteral("Tool Bar"));
  setMovable(false);
  setFloatable(false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  const SIZE size = bar.GetButtonSize();
  setIconSize(QSize(size.cx, size.cy));
  BuildButtons();
  // The button that shows the buttons a narrow window has no room for is a picture too.
  if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
    more->setAccessibleName(QCoreApplication::translate("Toolbar", "More Tools"));
    more->setAccessibleDescription(
        QCoreApplication::translate("Toolbar", "The toolbar buttons the window has no room for"));
    more->setToolTip(more->accessibleName());
  }
  bar.SetObserver(this);
  if (IsWindow(bar.m_hWnd)) bar.m_hWnd->host = this;
  setVisible(bar.IsWindowVisible());
}

QtFrameToolBar::~QtFrameToolBar() {
  // Clears the observer only if it is still this toolbar, so a newer observer set on the same bar
  // keeps its place.
  if (m_bar.GetObserver() == this) m_bar.SetObserver(nullptr);
  if (IsWindow(m_bar.m_hWnd) && m_bar.m_hWnd->host == this) m_bar.m_hWnd->host = nullptr;
}

void QtFrameToolBar::BuildButtons() {
  const SIZE size = m_bar.GetButtonSize();
  const bool tooltips = (m_bar.GetBarStyle() & CBRS_TOOLTIPS) != 0;
  for (int i = 0; i < m_bar.GetCount(); ++i) {
    const CToolBar::Button& b = m_bar.GetButton(i);
    if (b.id == ID_SEPARATOR) {
      addSeparator();
      // Null keeps m_actions aligned with the bar's indices, which SetIcons and ButtonsChanged
      // rely on.
      m_actions.push_back(nullptr);
      continue;
    }
    QAction* action = addAction(QString());
    if (tooltips) action->setToolTip(QString::fromStdString(CToolBar::TooltipFor(b.id)));
    action->setData(b.id);
    const UINT id = b.id;
    // The id is copied into the lambda. The command may destroy the frame's window, so IsWindow
    // guards the idle update that follows it.
    connect(action, &QAction::triggered, this, [this, id] {
      m_frame.SendMessage(WM_COMMAND, id, 0);
      if (IsWindow(m_frame.m_hWnd)) m_frame.OnIdleUpdateCmdUI();
    });
    if (QWidget* button = widgetForAction(action)) {
      // Each button is fixed at the image size plus the frame, so 32x32 becomes 39x38. The filter
      // lets eventFilter set fly-by prompts.
      button->setFixedSize(size.cx + kButtonExtraWidth, size.cy + kButtonExtraHeight);
      button->installEventFilter(this);
      // A picture alone says nothing to a screen reader: the tooltip names the button, with
      // or without tooltips shown, and the status-bar prompt describes it.
      button->setAccessibleName(QString::fromStdString(CToolBar::TooltipFor(b.id)));
      button->setAccessibleDescription(QString::fromStdString(CToolBar::PromptFor(b.id)));
    }
    m_actions.push_back(action);
  }
  SetIcons();
  ButtonsChanged(m_bar);
}

void QtFrameToolBar::SetIcons() {
  if (!m_bar.GetImageStrip()) return;
  const SIZE size = m_bar.GetButtonSize();
  // Bounded by both counts, as the bar may report more buttons than were built.
  for (int i = 0; i < m_bar.GetCount() && static_cast<size_t>(i) < m_actions.size(); ++i)
    if (QAction* action = m_actions[static_cast<size_t>(i)])
      action->setIcon(
          ButtonIcon(*m_bar.GetImageStrip(), m_bar.GetButton(i).image, QSize(size.cx, size.cy)));
}

void QtFrameToolBar::changeEvent(QEvent* event) {
  QToolBar::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) SetIcons();
}

QAction* QtFrameToolBar::actionFor(UINT id) const {
  for (QAction* a : m_actions)
    if (a != nullptr && a->data().toUInt() == id) return a;
  return nullptr;
}

void QtFrameToolBar::ButtonsChanged(CToolBar& bar) {
  for (int i = 0; i < bar.GetCount() && static_cast<size_t>(i) < m_actions.size(); ++i) {
    QAction* action = m_actions[static_cast<size_t>(i)];
    if (action == nullptr) continue;
    const CToolBar::Button& b = bar.GetButton(i);
    action->setEnabled(b.enabled);
    // A button is made checkable only while checked, so an unchecked button does not act as a
    // toggle.
    action->setCheckable(b.checked);
    action->setChecked(b.checked);
  }
}

bool QtFrameToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button != nullptr && button->defaultAction() != nullptr && IsWindow(m_frame.m_hWnd)) {
      // Enter sets the hovered command's id, and Leave sets 0.
      const UINT id = event->type() == QEvent::Enter ? button->defaultAction()->data().toUInt() : 0;
      m_frame.SetFlyByCommand(id);
    }
  }
  return QToolBar::eventFilter(watched, event);
}

CDC* QtFrameToolBar::GetDC(CToolBar&) {
  // A second GetDC before ReleaseDC returns the same context and canvas.
  if (m_dc) return m_dc.get();  // one context at a time, as the platform lends it
  const qreal dpr = devicePixelRatioF();
  // The canvas is the toolbar's size in device pixels, cleared to transparent, so undrawn parts
  // leave the buttons visible beneath the overlay.
  m_canvas = QImage((size() * dpr), QImage::Format_ARGB32_Premultiplied);
  if (m_canvas.isNull()) return nullptr;
  m_canvas.setDevicePixelRatio(dpr);
  m_canvas.fill(Qt::transparent);
  m_dc = std::make_unique<QtDC>(&m_canvas);
  if (!m_dc->isActive()) {
    m_dc.reset();
    return nullptr;
  }
  return m_dc.get();
}

void QtFrameToolBar::ReleaseDC(CToolBar&, CDC* dc) {
  // Only the context that was lent out is released; null and any other context are ignored.
  if (dc == nullptr || dc != m_dc.get()) return;
  m_dc.reset();  // ends the painting
  // Repaint only when the drawing changed; the same logo every 200 ms costs nothing.
  if (m_canvas != m_overlay) {
    m_overlay = m_canvas;
    update();
  }
}

void QtFrameToolBar::paintEvent(QPaintEvent* event) {
  QToolBar::paintEvent(event);
  if (m_overlay.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), m_overlay);
}

void QtFrameToolBar::Invalidate(const RECT* rect, bool) {
  // Converts the RECT's edges to a QRect; for example, left 10 and right 50 give width 40. A null
  // rect repaints the whole bar.
  if (rect == nullptr)
    update();
  else
    update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

void QtFrameToolBar::StyleChanged() {
  setVisible(m_bar.IsWindowVisible());
}
