// lanorix_dialog_probe: opens each of the program's dialogs (the save dialog too, which may be
// resized) on the real modal driver, on whatever Qt platform the environment names, and asks
// the window system to maximize it, to make it full screen and to restore it, as a title bar's
// buttons do. One line per step:
//
//   <dialog> shown <w>x<h> fixed|sizable
//   <dialog> maximized <w>x<h> fixed|sizable     once the window system answered
//   <dialog> restored <w>x<h> fixed|sizable
//   <dialog> fullscreen <w>x<h> fixed|sizable
//   <dialog> restored <w>x<h> fixed|sizable
//   <dialog> closed <result>
//
// "fixed": the dialog's smallest and largest size are one.
//
// With --from-compositor the probe asks nothing itself: it reports each state the window
// system gives the dialog (its own key bindings, pressed by the test), in the same lines,
// and cancels the dialog after the fourth (or after 20 s without one).
//
// Exit status 0 when every dialog came up, went through every step and was closed by its
// own cancel; 1 otherwise (a window system that drops the connection ends the program with 1
// by itself).
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <string>

#include "app/CAboutDlg.h"
#include "dialogs/CAssignAddressesDlg.h"
#include "dialogs/CInputIPDlg.h"
#include "dialogs/CInputMACDlg.h"
#include "dialogs/CInputPasswordDlg.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/system/Services.h"
#include "platform/system/WindowSystem.h"
#include "res/ProgramResources.h"

namespace {

bool g_fromCompositor = false;

// Runs the event loop until ready() holds or the time is up.
bool Await(int ms, const std::function<bool()>& ready) {
  QDeadlineTimer deadline(ms);
  while (!ready()) {
    if (deadline.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Lets the window system answer a request and the dialog draw what it was told.
void Settle() {
  Await(300, [] { return false; });
}

void Report(const char* dialog, const char* step, const QWidget* shown) {
  const bool fixed = shown->minimumSize() == shown->maximumSize();
  std::printf("%s %s %dx%d %s\n", dialog, step, shown->width(), shown->height(),
              fixed ? "fixed" : "sizable");
  std::fflush(stdout);
}

// While the modal loop runs: the steps on the dialog once it is up, then its cancel.
void WhenShown(const char* dialog, bool& done) {
  QTimer::singleShot(0, [dialog, &done] {
    QWidget* shown = nullptr;
    if (!Await(10000, [&shown] {
          shown = QApplication::activeModalWidget();
          return shown != nullptr && shown->isVisible() && shown->windowHandle() != nullptr &&
                 shown->windowHandle()->isExposed();
        })) {
      std::printf("%s never shown\n", dialog);
      QApplication::exit(1);
      return;
    }
    QWindow* window = shown->windowHandle();
    Report(dialog, "shown", shown);
    if (g_fromCompositor) {
      Qt::WindowStates last = window->windowStates();
      for (int step = 0; step < 4; ++step) {
        if (!Await(20000, [&] { return window->windowStates() != last; })) break;
        last = window->windowStates();
        Settle();
        shown->repaint();
        Settle();
        const char* name = (last & Qt::WindowFullScreen)  ? "fullscreen"
                           : (last & Qt::WindowMaximized) ? "maximized"
                                                          : "restored";
        Report(dialog, name, shown);
      }
      done = true;
      if (auto* box = qobject_cast<QMessageBox*>(shown))
        box->reject();
      else if (auto* dialogWidget = qobject_cast<QDialog*>(shown))
        dialogWidget->reject();
      return;
    }
    const struct {
      Qt::WindowState state;
      const char* name;
    } steps[] = {{Qt::WindowMaximized, "maximized"},
                 {Qt::WindowNoState, "restored"},
                 {Qt::WindowFullScreen, "fullscreen"},
                 {Qt::WindowNoState, "restored"}};
    for (const auto& step : steps) {
      window->setWindowStates(step.state);
      Settle();
      // A frame after the answer, whether or not the answer changed anything: the window
      // system judges a window by the frames it commits.
      shown->repaint();
      Settle();
      Report(dialog, step.name, shown);
    }
    done = true;
    // Escape, as the user would: each dialog's own cancel.
    if (auto* box = qobject_cast<QMessageBox*>(shown))
      box->reject();
    else if (auto* dialogWidget = qobject_cast<QDialog*>(shown))
      dialogWidget->reject();
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  g_fromCompositor = argc > 1 && std::string(argv[1]) == "--from-compositor";
  RegisterProgramResources();
  QtModalDriver driver;
  ScopedServices installed(&PlatformServices::modal, &driver);

  SaveFileRequest save;
  save.fileName = "devices.csv";
  save.filter = "CSV (*.csv)|*.csv||";
  const struct {
    const char* name;
    std::function<INT_PTR()> open;
    INT_PTR closed;  // what the dialog's cancel returns
  } dialogs[] = {
      {"about", [] { return CAboutDlg().DoModal(); }, IDCANCEL},
      {"modify-ip", [] { return CInputIPDlg().DoModal(); }, IDCANCEL},
      {"modify-mac", [] { return CInputMACDlg().DoModal(); }, IDCANCEL},
      {"password", [] { return CInputPasswordDlg().DoModal(); }, IDCANCEL},
      {"assign-addresses", [] { return CAssignAddressesDlg().DoModal(); }, IDCANCEL},
      {"message", [&] { return driver.MessageBox(nullptr, "Probe", "Lanorix", MB_OK); }, IDOK},
      {"save", [&] { return static_cast<INT_PTR>(driver.GetSaveFileName(nullptr, save)); }, 0},
  };
  int failures = 0;
  for (const auto& dialog : dialogs) {
    // The compositor's keys reach the program's own dialogs; a message box and the save
    // dialog still fix their own size (Qt's), which a compositor's maximize ends.
    if (g_fromCompositor &&
        (std::string(dialog.name) == "message" || std::string(dialog.name) == "save"))
      continue;
    bool done = false;
    WhenShown(dialog.name, done);
    const INT_PTR result = dialog.open();
    std::printf("%s closed %ld\n", dialog.name, static_cast<long>(result));
    std::fflush(stdout);
    if (!done || result != dialog.closed) ++failures;
  }
  ResetWindowSystem();
  return failures == 0 ? 0 : 1;
}
