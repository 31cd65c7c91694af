// Lanorix: finds device servers on the local segment and configures them.
// Reads the command line (cli/), wires the Qt services into the platform layer, and hands over
// to a subcommand or runs the window.
#include <QApplication>
#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "LanorixVersion.h"
#include "app/CTarvexApp.h"
#include "cli/CommandLine.h"
#include "cli/PasswordInput.h"
#include "cli/Program.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/qt/QtClipboardService.h"
#include "platform/qt/QtDatagramNetwork.h"
#include "platform/qt/QtDesktopService.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/qt/QtPrinterService.h"
#include "platform/qt/QtTimerService.h"
#include "platform/qt/QtTrace.h"
#include "platform/qt/QtTranslationService.h"
#include "platform/system/ResourceTexts.h"
#include "platform/system/Translation.h"
#include "platform/system/UserLanguages.h"
#include "res/ProgramResources.h"

namespace {

// Without a display the toolkit would abort with its own words: one line of ours instead.
bool DisplayAvailable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::strncmp(platform, "xcb", 3) != 0 &&
      std::strncmp(platform, "wayland", 7) != 0)
    return true;  // offscreen, minimal, vnc ...: no display needed
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

// A subcommand's standard error carries only our own messages; the window's fatal toolkit
// errors (a display that does not answer) end in one line and status 1, not an abort.
void FilterToolkitMessages(bool window) {
  if (window) {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
      }
      std::fprintf(stderr, "lanorix: the window cannot be opened: %s\n", qPrintable(text));
      std::_Exit(cli::kExitCannotRun);
    });
  } else {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
  }
}

int RunWindow() {
  int exitCode = cli::kExitCannotRun;
  CTarvexApp app;
  app.m_onQuit = [](int code) { AfxServices().loop->Exit(code); };
  if (app.InitInstance()) {
    auto* frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    std::unique_ptr<QtFrameWindow> window;
    if (frame != nullptr) window = std::make_unique<QtFrameWindow>(*frame);
    exitCode = AfxServices().loop->Run();
    QtTrace::Finish();
    // The window on screen goes before the frame it shows.
    window.reset();
  }
  app.ExitInstance();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // Out of the environment before anything else runs.
  cli::TakePasswordVariable();
  const cli::Invocation invocation = cli::ReadCommandLine(argc, argv);
  if (const int status = cli::AnswerWithoutRunning(invocation, LANORIX_VERSION); status >= 0)
    return status;
  // A password may be typed from now on: it is not echoed.
  cli::QuietTerminalForPassword(invocation);
  if (invocation.Window() && !DisplayAvailable()) {
    std::fprintf(stderr,
                 "lanorix: no display to open the window on (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set); lanorix scan prints the device list without one\n");
    return cli::kExitCannotRun;
  }
  FilterToolkitMessages(invocation.Window());
  std::unique_ptr<QCoreApplication> qapp;
  // The command line was read whole above; a subcommand hands the toolkit none of it.
  int subcommandArgc = 1;
  if (invocation.Window()) {
    qapp = std::make_unique<QApplication>(argc, argv);
    QGuiApplication::setDesktopFileName(LANORIX_APP_ID);
    // The program ends when its main frame closes, not when some window is the last one shown
    // (a message box at start-up).
    QApplication::setQuitOnLastWindowClosed(false);
  } else {
    qapp = std::make_unique<QCoreApplication>(subcommandArgc, argv);
  }
  QCoreApplication::setApplicationName("Lanorix");
  // Qt took the user's locale for everything; system error texts (strerror) stay English, for
  // they land in the command log and in output that scripts read. The window's language comes
  // from its own catalogs, which read the locale variables themselves.
  std::setlocale(LC_MESSAGES, "C");
  // LANORIX_TRACE=FILE: what the event loop did, for the benchmarks; unset, nothing.
  QtTrace::Start();

  QtTimerService timers;
  QtDatagramNetwork network;
  QtEventLoop loop;
  std::unique_ptr<QtModalDriver> modal;
  std::unique_ptr<QtDesktopService> desktop;
  std::unique_ptr<QtPrinterService> printer;
  std::unique_ptr<QtClipboardService> clipboard;
  // Only the window speaks the user's language: a subcommand's output is the same everywhere.
  std::unique_ptr<QtTranslationService> translator;
  if (invocation.Window()) {
    modal = std::make_unique<QtModalDriver>();
    desktop = std::make_unique<QtDesktopService>();
    printer = std::make_unique<QtPrinterService>();
    clipboard = std::make_unique<QtClipboardService>();
    translator = std::make_unique<QtTranslationService>();
    if (!translator->Load(UserLanguages(std::getenv), QtTranslationService::CatalogFolders()))
      translator.reset();
  }
  PlatformServices qt;
  qt.timers = &timers;
  qt.network = &network;
  qt.loop = &loop;
  qt.modal = modal.get();
  qt.desktop = desktop.get();
  qt.printer = printer.get();
  qt.clipboard = clipboard.get();
  ScopedServices services(qt);
  ScopedTranslator translation(translator.get());

  // Texts, menus and pictures: the subcommands' messages and headings come from there too.
  RegisterProgramResources();
  if (translator != nullptr) TranslateMenusAndDialogs(*translator);
  cli::Program program(invocation);
  if (!program.Begin()) return cli::kExitCannotRun;
  const int status = invocation.Window() ? RunWindow() : program.RunCommand();
  QtTrace::Finish();
  return status;
}
