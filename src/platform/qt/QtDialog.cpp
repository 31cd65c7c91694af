#include "QtDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "QtDialogEdit.h"
#include "QtDialogIpAddress.h"
#include "QtDialogLink.h"
#include "QtDialogWindowState.h"
#include "QtImages.h"
#include "QtListHost.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"

namespace {

QString FromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// "&&" is a literal ampersand, a single "&" marks a mnemonic that a label does not show.
QString WithoutPrefix(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text.at(i);
  }
  return out;
}

QRect RectOf(HWND hwnd) {
  const RECT& r = hwnd->rect;
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

QtDialog::QtDialog(CDialog& dialog, const QFont& font, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  ((GetWindowStyle(dialog.m_hWnd) & WS_SYSMENU) != 0 ? Qt::WindowCloseButtonHint
                                                                     : Qt::WindowFlags())),
      m_dialog(dialog) {
  setFont(font);
  setWindowTitle(FromUtf8(dialog.m_hWnd->text));
  RECT client{};
  GetClientRect(dialog.m_hWnd, &client);
  m_clientSize = QSize(client.right, client.bottom);

  for (HWND control : dialog.GetControlWindows()) {
    // The template's place, taken first: a control window is moved by what hosts it (a
    // table fits its window to its viewport), which says nothing of where it sits here.
    const QRect place = RectOf(control);
    QWidget* widget = makeWidget(control);
    widget->setGeometry(place);
    m_widgets.emplace_back(control, widget);
    m_places.push_back(place);
    if (qobject_cast<QtListHost*>(widget) != nullptr && m_table < 0)
      m_table = static_cast<int>(m_places.size()) - 1;
  }
  // A dialog with a table may be made larger, the table taking the room; others keep the
  // size of their text.
  if (m_table >= 0) {
    setMinimumSize(m_clientSize);
    resize(m_clientSize);
  } else {
    setFixedSize(m_clientSize);
  }
  new QtDialogWindowState(this);
  // Group boxes lie under what they frame and let clicks through to it.
  for (auto& [control, widget] : m_widgets)
    if (qobject_cast<QGroupBox*>(widget) != nullptr) widget->lower();
  nameFieldsByLabels();

  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { focusChanged(now); });
  syncFocusFromWindows();
}

QtDialog::~QtDialog() {
  disconnect(qApp, nullptr, this, nullptr);
  // Widgets go before the links that feed them; the windows outlive both.
  for (auto& [control, widget] : m_widgets) delete widget;
  m_widgets.clear();
  m_links.clear();
}

QWidget* QtDialog::makeWidget(HWND control) {
  const DWORD style = GetWindowStyle(control);
  const QString text = FromUtf8(control->text);
  QWidget* widget = nullptr;
  if (control->className == "Edit") {
    widget = new QtDialogEdit(control, this);
  } else if (control->className == "SysIPAddress32") {
    widget = new QtDialogIpAddress(control, this);
  } else if (control->className == "SysListView32") {
    // A table in a dialog (Assign Addresses' preview): the list control as in the main window.
    widget = new QtListHost(control, this);
  } else if (control->className == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) {
    auto* group = new QGroupBox(text, this);
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    group->setFocusPolicy(Qt::NoFocus);
    widget = group;
  } else if (control->className == "Button") {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    button->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    connect(button, &QPushButton::clicked, this,
            [this, control] { dispatch([control] { ::SendMessage(control, BM_CLICK, 0, 0); }); });
    widget = button;
  } else if (control->className == "Static") {
    auto* label = new QLabel(this);
    if ((style & SS_TYPEMASK) == SS_ICON) {
      // The icon's resource number, as "#128".
      const UINT id = text.mid(text.startsWith(QLatin1Char('#')) ? 1 : 0).toUInt();
      auto& images = ResourceTable::Get().images;
      auto it = images.find(id);
      if (it != images.end()) label->setPixmap(QtImages::Pixmap(it->second, devicePixelRatioF()));
      // A picture is read out by what it shows: the program's own icon.
      if (id != 0 && id == ResourceTable::Get().applicationIcon && AfxGetApp() != nullptr)
        label->setAccessibleName(FromUtf8(AfxGetApp()->m_pszAppName));
    } else {
      label->setText((style & SS_NOPREFIX) != 0 ? text : WithoutPrefix(text));
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // A static text breaks its lines at word ends; what still does not fit can be read
      // whole in its tooltip.
      label->setWordWrap(true);
      label->setToolTip(label->text());
    }
    widget = label;
  } else {
    widget = new QWidget(this);
  }
  if ((style & WS_DISABLED) != 0) widget->setEnabled(false);
  // The list host keeps its own tie to its window (a window has one host).
  if (qobject_cast<QtDialogEdit*>(widget) == nullptr &&
      qobject_cast<QtDialogIpAddress*>(widget) == nullptr &&
      qobject_cast<QtListHost*>(widget) == nullptr)
    m_links.push_back(std::make_unique<QtDialogLink>(control, [widget, control] {
      widget->setEnabled((GetWindowStyle(control) & WS_DISABLED) == 0);
      if (auto* b = qobject_cast<QPushButton*>(widget)) b->setText(FromUtf8(control->text));
      if (auto* g = qobject_cast<QGroupBox*>(widget)) g->setTitle(FromUtf8(control->text));
      // A text the dialog changes as it goes (a status line); a picture stays.
      auto* label = qobject_cast<QLabel*>(widget);
      if (label != nullptr && label->pixmap().isNull()) {
        const QString text = FromUtf8(control->text);
        label->setText((GetWindowStyle(control) & SS_NOPREFIX) != 0 ? text : WithoutPrefix(text));
        label->setToolTip(label->text());
      }
    }));
  return widget;
}

void QtDialog::nameFieldsByLabels() {
  // A field is named by the smallest group box around it, else by the static text created
  // just before it, as a dialog's author lays out a label and its field.
  for (size_t i = 0; i < m_widgets.size(); ++i) {
    const auto& [control, widget] = m_widgets[i];
    if (qobject_cast<QtDialogEdit*>(widget) == nullptr &&
        qobject_cast<QtDialogIpAddress*>(widget) == nullptr)
      continue;
    const QRect field = RectOf(control);
    QString label;
    qint64 smallest = -1;
    for (const auto& [other, shown] : m_widgets) {
      auto* group = qobject_cast<QGroupBox*>(shown);
      const QRect frame = RectOf(other);
      const qint64 area = qint64{frame.width()} * frame.height();
      if (group != nullptr && frame.contains(field) && (smallest < 0 || area < smallest)) {
        smallest = area;
        label = group->title();
      }
    }
    if (label.isEmpty() && i > 0)
      if (auto* text = qobject_cast<QLabel*>(m_widgets[i - 1].second); text != nullptr)
        label = text->text();
    if (!label.isEmpty() && widget->accessibleName().isEmpty())
      widget->setAccessibleName(WithoutPrefix(label));
  }
}

QWidget* QtDialog::widgetFor(int id) const {
  for (const auto& [control, widget] : m_widgets)
    if (GetDlgCtrlID(control) == id) return widget;
  return nullptr;
}

QWidget* QtDialog::focusWidgetFor(HWND control) const {
  for (const auto& [c, widget] : m_widgets)
    if (c == control) return widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
  return nullptr;
}

HWND QtDialog::controlOf(QWidget* widget) const {
  for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget())
    for (const auto& [control, shown] : m_widgets)
      if (shown == w) return control;
  return nullptr;
}

void QtDialog::focusChanged(QWidget* now) {
  if (m_syncingFocus) return;
  HWND control = controlOf(now);
  if (control != nullptr && GetFocus() != control) {
    m_syncingFocus = true;
    SetFocus(control);
    m_syncingFocus = false;
  }
}

void QtDialog::syncFocusFromWindows() {
  HWND focus = GetFocus();
  if (focusWidget() != nullptr && controlOf(focusWidget()) == focus) return;
  QWidget* target = focusWidgetFor(focus);
  if (target == nullptr) return;
  m_syncingFocus = true;
  target->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    DWORD start = 0, end = 0;
    ::SendMessage(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                  reinterpret_cast<LPARAM>(&end));
    if (focus->className == "Edit" && end > start) edit->selectAll();
  }
  m_syncingFocus = false;
}

template <typename F>
void QtDialog::dispatch(F&& f) {
  f();
  if (!m_dialog.IsModalEnded()) syncFocusFromWindows();
}

void QtDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A modal dialog takes the keyboard at once, with the focus where the dialog put it.
  activateWindow();
  syncFocusFromWindows();
}

void QtDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int extraWidth = std::max(0, width() - m_clientSize.width());
  const int extraHeight = std::max(0, height() - m_clientSize.height());
  if (m_table < 0) {
    // Maximized or full screen: the controls keep their layout in the middle of the window.
    const QPoint offset(extraWidth / 2, extraHeight / 2);
    for (std::size_t i = 0; i < m_widgets.size(); ++i)
      m_widgets[i].second->setGeometry(m_places[i].translated(offset));
    return;
  }
  // The table takes the room; what lies below it moves down, the lines under it as wide as
  // the table and the buttons to its right edge.
  const QRect table = m_places[static_cast<std::size_t>(m_table)];
  for (std::size_t i = 0; i < m_widgets.size(); ++i) {
    QRect place = m_places[i];
    if (static_cast<int>(i) == m_table) {
      place.adjust(0, 0, extraWidth, extraHeight);
    } else if (place.top() > table.bottom()) {
      place.translate(0, extraHeight);
      if (place.width() * 2 >= table.width())
        place.setWidth(place.width() + extraWidth);
      else if (place.left() > table.center().x())
        place.translate(extraWidth, 0);
    }
    m_widgets[i].second->setGeometry(place);
  }
}

void QtDialog::keyPressEvent(QKeyEvent* event) {
  UINT vk = 0;
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) vk = VK_RETURN;
    if (event->key() == Qt::Key_Escape) vk = VK_ESCAPE;
  }
  if (vk == 0) {
    QDialog::keyPressEvent(event);
    return;
  }
  MSG msg;
  msg.hwnd = GetFocus();
  msg.message = WM_KEYDOWN;
  msg.wParam = vk;
  dispatch([this, &msg] { m_dialog.IsDialogMessage(msg); });
  event->accept();
}

bool QtDialog::focusNextPrevChild(bool next) {
  HWND from = controlOf(focusWidget());
  HWND to = m_dialog.GetNextDlgTabItem(from, next ? FALSE : TRUE);
  QWidget* target = focusWidgetFor(to);
  if (target == nullptr) return false;
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void QtDialog::reject() {
  // The close box: the dialog decides, as its Cancel would.
  dispatch([this] { ::SendMessage(m_dialog.m_hWnd, WM_CLOSE, 0, 0); });
}
