#include "QtFrameStatusBar.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

#include "QtElidedLabel.h"
#include "QtTrace.h"
#include "platform/system/Resources.h"

namespace {
constexpr int kPanePadding = 12;  // text margin inside an indicator pane
}

QtFrameStatusBar::QtFrameStatusBar(CStatusBar& bar, QWidget* parent)
    : QStatusBar(parent), m_bar(bar) {
  setObjectName("statusbar");
  setSizeGripEnabled(true);
  BuildPanes();
  bar.SetObserver(this);
  if (IsWindow(bar.m_hWnd)) bar.m_hWnd->host = this;
  setVisible(bar.IsWindowVisible());
}

QtFrameStatusBar::~QtFrameStatusBar() {
  m_bar.SetObserver(nullptr);
  if (IsWindow(m_bar.m_hWnd) && m_bar.m_hWnd->host == this) m_bar.m_hWnd->host = nullptr;
}

void QtFrameStatusBar::BuildPanes() {
  for (QLabel* label : m_labels) {
    removeWidget(label);
    delete label;
  }
  m_labels.clear();
  for (int i = 0; i < m_bar.GetCount(); ++i) {
    const CStatusBar::Pane& pane = m_bar.GetPane(i);
    // The message pane takes what the indicators leave and never widens the window.
    QLabel* label = (pane.style & SBPS_STRETCH) != 0 ? new QtElidedLabel(this) : new QLabel(this);
    label->setObjectName(QString("pane%1").arg(i));
    label->setTextFormat(Qt::PlainText);
    if (pane.style & SBPS_STRETCH) {
      addWidget(label, 1);
    } else {
      label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      label->setAlignment(Qt::AlignCenter);
      addPermanentWidget(label);
    }
    m_labels.push_back(label);
    SyncPane(i);
  }
}

QLabel* QtFrameStatusBar::pane(int index) const {
  return index >= 0 && index < paneCount() ? m_labels[static_cast<size_t>(index)] : nullptr;
}

void QtFrameStatusBar::SyncPane(int index) {
  QLabel* label = pane(index);
  if (label == nullptr || index >= m_bar.GetCount()) return;
  const CStatusBar::Pane& p = m_bar.GetPane(index);
  const bool shown = (p.style & SBPS_DISABLED) == 0;
  const QString text = shown ? QString::fromStdString(p.text) : QString();
  if (QtTrace::On() && (p.style & SBPS_STRETCH) != 0 && label->text() != text)
    QtTrace::Message(text.toStdString());
  if (auto* elided = qobject_cast<QtElidedLabel*>(label))
    elided->setFullText(text);
  else
    label->setText(text);
  // A lock indicator that is off shows nothing; read out, it still says what it is and that
  // it is off. Other panes read as they show.
  const bool lockIndicator = (p.style & SBPS_STRETCH) == 0 && p.id != ID_INDICATOR_EXT;
  const QString name = lockIndicator
                           ? QString::fromStdString(AfxLoadString(p.id)) +
                                 (shown ? QCoreApplication::translate("StatusBar", ": on")
                                        : QCoreApplication::translate("StatusBar", ": off"))
                           : QString();
  if (label->accessibleName() != name) label->setAccessibleName(name);
  if ((p.style & SBPS_STRETCH) == 0) {
    // A pane's width is fixed: the framework's for the online count, else wide enough for
    // the indicator's own text.
    int width = p.width;
    if (p.id != ID_INDICATOR_EXT) {
      const QFontMetrics fm(label->font());
      width = fm.horizontalAdvance(QString::fromStdString(AfxLoadString(p.id))) + kPanePadding;
    }
    label->setFixedWidth(width);
  }
}

void QtFrameStatusBar::PanesChanged(CStatusBar& bar, int index, bool) {
  if (index < 0 || bar.GetCount() != paneCount()) {
    BuildPanes();
    return;
  }
  // "Repaint now" is an update like any other: a count that changes a thousand times between
  // two frames is drawn once, and the thread does not wait for the screen per change.
  SyncPane(index);
}

void QtFrameStatusBar::Invalidate(const RECT*, bool) {
  update();
}

void QtFrameStatusBar::StyleChanged() {
  setVisible(m_bar.IsWindowVisible());
}
