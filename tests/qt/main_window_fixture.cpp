/*
 * Brings the whole application up in SetUp and checks each piece it hands back: the main frame,
 * the Qt window built on it, the list host and the active view. TearDown lets them go in reverse.
 */
#include "qt/main_window_fixture.h"

#include <QApplication>

#include "platform/system/WindowSystem.h"
#include "res/ProgramResources.h"

void MainWindowFixture::SetUp() {
  RegisterProgramResources();
  app = std::make_unique<CTarvexApp>();
  ASSERT_TRUE(app->InitInstance());
  frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  window = std::make_unique<QtFrameWindow>(*frame);
  window->show();
  // Lets the newly shown window handle its pending events before its central widget is looked up.
  QApplication::processEvents();
  host = qobject_cast<QtListHost*>(window->centralWidget());
  ASSERT_NE(host, nullptr);
  view = dynamic_cast<CTarvexView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
}

void MainWindowFixture::TearDown() {
  // The window goes before the app, since it was built on the frame the app holds.
  window.reset();
  app.reset();
  ResetWindowSystem();
}
