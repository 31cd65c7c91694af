// lanorix_layout_check: opens the main window (a few devices listed, one with a long hint
// selected) and every dialog, on whatever Qt platform and scale the environment names, light
// or dark, saves a picture of each and reports what a user could not read:
//
//   <window> <problem>
//
// A problem is a visible control outside its window or over another one, a text that does
// not fit its control (and cannot be read whole elsewhere: an elided line's tooltip), or a
// smallest size larger than a 1,280 x 800 screen. Exit status 0 when none was found.
// usage: lanorix_layout_check <picture folder> <suffix> [--dark]
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/CTarvexApp.h"
#include "dialogs/CAssignAddressesDlg.h"
#include "dialogs/CInputIPDlg.h"
#include "dialogs/CInputMACDlg.h"
#include "dialogs/CInputPasswordDlg.h"
#include "platform/qt/QtDesktopService.h"
#include "platform/qt/QtElidedLabel.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtListHost.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/system/Services.h"
#include "platform/system/WindowSystem.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryNetwork.h"
#include "protocol/AddressText.h"
#include "res/ProgramResources.h"
#include "view/CTarvexView.h"

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

int g_problems = 0;

void Problem(const QString& window, const QString& what) {
  std::printf("%s %s\n", qPrintable(window), qPrintable(what));
  std::fflush(stdout);
  ++g_problems;
}

QString Describe(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (auto* group = qobject_cast<const QGroupBox*>(w)) text = group->title();
  return QStringLiteral("%1 '%2'").arg(w->metaObject()->className(), text.left(40));
}

// The controls a user reads or works: the window's own widgets, not the parts inside them.
bool IsControl(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) != nullptr ||
         qobject_cast<const QAbstractButton*>(w) != nullptr ||
         qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QtListHost*>(w) != nullptr ||
         qobject_cast<const QGroupBox*>(w) != nullptr || w->inherits("QtDialogIpAddress");
}

// Whether the text of a control is cut where it stands.
bool TextCut(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return false;
    // An elided line can be read whole in its tooltip.
    if (qobject_cast<const QtElidedLabel*>(w) != nullptr) return label->toolTip() != label->text();
    const QRect room = label->contentsRect();
    if (label->wordWrap()) return label->heightForWidth(room.width()) > room.height() + 1;
    const QSize need = label->fontMetrics().size(Qt::TextShowMnemonic, label->text());
    return need.width() > room.width() + 1 || need.height() > room.height() + 1;
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    // A toolbar's picture buttons show no text (their text is their tooltip).
    if (auto* tool = qobject_cast<const QToolButton*>(w);
        tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
      return false;
    if (button->text().isEmpty()) return false;
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    return button->fontMetrics().horizontalAdvance(text) + 8 > button->width();
  }
  if (auto* group = qobject_cast<const QGroupBox*>(w))
    return group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width();
  return false;
}

void CheckWindow(const QString& name, QWidget* window, const QString& folder,
                 const QString& suffix) {
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const QSize smallest = window->minimumSize().expandedTo(window->minimumSizeHint());
  const qreal scale = window->devicePixelRatioF();
  if (smallest.width() * scale > kScreenWidth || smallest.height() * scale > kScreenHeight)
    Problem(name, QStringLiteral("smallest size %1x%2 at scale %3 exceeds %4x%5")
                      .arg(smallest.width())
                      .arg(smallest.height())
                      .arg(scale)
                      .arg(kScreenWidth)
                      .arg(kScreenHeight));
  // The controls at the top of each container (a toolbar's buttons sit in the toolbar).
  QList<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || !IsControl(w)) continue;
    bool inner = false;
    for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget())
      inner = inner || IsControl(p);
    if (!inner) controls << w;
  }
  const QRect inside = window->rect();
  for (QWidget* w : controls) {
    const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!inside.contains(at)) Problem(name, Describe(w) + QStringLiteral(" lies outside"));
    if (TextCut(w)) Problem(name, Describe(w) + QStringLiteral(" is cut"));
  }
  for (int i = 0; i < controls.size(); ++i)
    for (int j = i + 1; j < controls.size(); ++j) {
      QWidget* a = controls[i];
      QWidget* b = controls[j];
      // A group box frames what lies in it.
      if (qobject_cast<QGroupBox*>(a) != nullptr || qobject_cast<QGroupBox*>(b) != nullptr)
        continue;
      if (a->parentWidget() != b->parentWidget()) continue;
      if (a->geometry().intersects(b->geometry()))
        Problem(name, Describe(a) + QStringLiteral(" overlaps ") + Describe(b));
    }
  const QString path = folder + QStringLiteral("/%1-%2.png").arg(name, suffix);
  if (!window->grab().save(path)) Problem(name, QStringLiteral("picture not saved to ") + path);
}

// Checks the modal window once it is up, then cancels it.
void WhenShown(const QString& name, const QString& folder, const QString& suffix,
               const std::function<void()>& before = {}) {
  QTimer::singleShot(0, [=] {
    QDeadlineTimer deadline(10000);
    QWidget* shown = nullptr;
    while ((shown = QApplication::activeModalWidget()) == nullptr || !shown->isVisible()) {
      if (deadline.hasExpired()) {
        Problem(name, QStringLiteral("never shown"));
        return;
      }
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (before) before();
    CheckWindow(name, shown, folder, suffix);
    if (auto* dialog = qobject_cast<QDialog*>(shown)) dialog->reject();
  });
}

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x2b, 0x2b, 0x2b), base(0x1e, 0x1e, 0x1e), text(0xe8, 0xe8, 0xe8);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    dark.setColor(group, QPalette::Window, window);
    dark.setColor(group, QPalette::Button, window);
    dark.setColor(group, QPalette::Base, base);
    dark.setColor(group, QPalette::AlternateBase, window);
    dark.setColor(group, QPalette::Text, text);
    dark.setColor(group, QPalette::WindowText, text);
    dark.setColor(group, QPalette::ButtonText, text);
    dark.setColor(group, QPalette::ToolTipBase, base);
    dark.setColor(group, QPalette::ToolTipText, text);
  }
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x90, 0x90));
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x90, 0x90));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x90, 0x90));
  return dark;
}

// A reply of a known model with these texts, as a device sends it.
std::vector<std::uint8_t> Reply(const char* name, const char* ip, const char* mac) {
  std::vector<std::uint8_t> r(52, 0);
  r[0] = 'Q';
  r[1] = 'K';
  r[2] = 'Z';
  ReadIPAddressText(ip, &r[4]);
  ReadIPAddressText("255.255.255.0", &r[8]);
  ReadMACAddressText(mac, &r[12]);
  std::memcpy(&r[18], name, std::min<std::size_t>(std::strlen(name), 16));
  ReadIPAddressText("192.168.1.1", &r[35]);
  r[39] = 1;
  r[40] = 0x20;
  r[41] = 31;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: lanorix_layout_check <picture folder> <suffix> [--dark]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString suffix = QString::fromLocal8Bit(argv[2]);
  if (argc > 3 && std::strcmp(argv[3], "--dark") == 0) QApplication::setPalette(DarkPalette());
  QDir().mkpath(folder);
  RegisterProgramResources();

  // The main window on in-memory doubles: nothing is sent anywhere.
  ManualClock clock;
  MemoryNetwork network;
  QtModalDriver driver;
  QtDesktopService desktop;
  ScopedServices services{{&clock, &network, &driver, &desktop}};
  {
    auto program = std::make_unique<CTarvexApp>();
    if (!program->InitInstance()) return 2;
    auto* frame = dynamic_cast<CMainFrame*>(program->m_pMainWnd);
    auto* view = dynamic_cast<CTarvexView*>(frame->GetActiveView());
    DatagramInfo where;
    where.interfaceIndex = 2;
    where.localAddr = 0x0A000064u;
    const struct {
      const char* name;
      const char* ip;
      const char* mac;
    } devices[] = {{"Factory-1", "192.168.1.254", "00-1A-2B-00-00-01"},
                   {"Factory-2", "192.168.1.254", "00-1A-2B-00-00-02"},
                   {"Lab-3", "10.0.0.20", "00-1A-2B-00-00-03"}};
    for (const auto& d : devices) {
      const auto reply = Reply(d.name, d.ip, d.mac);
      view->AddDeviceRow(reply.data(), where);
    }
    auto window = std::make_unique<QtFrameWindow>(*frame);
    window->show();
    // A factory-fresh device's row, with its hints in the status bar.
    CListCtrl& list = view->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row)
      if (list.GetItemText(row, 0).rfind("Factory", 0) == 0) {
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        break;
      }
    CheckWindow(QStringLiteral("main"), window.get(), folder, suffix);
    window.reset();
    program.reset();
  }
  ResetWindowSystem();
  RegisterProgramResources();

  const struct {
    const char* name;
    std::function<void()> open;
  } dialogs[] = {
      {"about", [] { CAboutDlg().DoModal(); }},
      {"modify-ip", [] { CInputIPDlg().DoModal(); }},
      {"modify-mac", [] { CInputMACDlg().DoModal(); }},
      {"password", [] { CInputPasswordDlg().DoModal(); }},
      {"message",
       [&] {
         driver.MessageBox(nullptr,
                           "The assignment is still running. Stop it now? Devices already sent "
                           "their new address are marked as not confirmed in the list.",
                           "Lanorix", MB_YESNO | MB_ICONQUESTION);
       }},
  };
  for (const auto& dialog : dialogs) {
    WhenShown(QString::fromLatin1(dialog.name), folder, suffix);
    dialog.open();
  }
  // Assign Addresses with a preview in its table and a long status.
  {
    CAssignAddressesDlg assign;
    assign.m_strMask = "255.255.255.0";
    WhenShown(QStringLiteral("assign-addresses"), folder, suffix, [&assign] {
      assign.ShowRows(
          {{"Factory-2", "00-1A-2B-00-00-02", "192.168.1.254", "10.0.0.22",
            "not-confirmed: shows Factory-2 192.168.1.254"},
           {"Factory-1", "00-1A-2B-00-00-01", "192.168.1.254", "10.0.0.21", "verified"}});
      assign.ShowStatus("1 of 2 devices verified. Not verified: Factory-2 (00-1A-2B-00-00-02).");
      assign.ShowUndoFile("Undo plan: /home/user/.local/state/lanorix/undo-20261213-190000.csv");
    });
    assign.DoModal();
  }
  ResetWindowSystem();
  return g_problems == 0 ? 0 : 1;
}
