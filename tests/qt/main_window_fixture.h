// The main window on Qt's offscreen platform: the real application shell started on the
// platform's test doubles (manual clock, in-memory network, scripted message boxes) with Qt's
// desktop, its frame shown in a QtFrameWindow that hosts the device list.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/CMainFrame.h"
#include "app/CTarvexApp.h"
#include "platform/qt/QtDesktopService.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtListHost.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryNetwork.h"
#include "platform/testing/ScriptedModalDriver.h"
#include "view/CTarvexView.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  // Starts the program and shows its window; a derived fixture sets the doubles up first.
  void SetUp() override;
  void TearDown() override;

  ManualClock clock;
  MemoryNetwork network;
  ScriptedModalDriver modal;
  QtDesktopService desktop;
  ScopedServices services{{&clock, &network, &modal, &desktop}};
  std::unique_ptr<CTarvexApp> app;
  CMainFrame* frame = nullptr;
  std::unique_ptr<QtFrameWindow> window;
  // The window's device list: its host widget and the view.
  QtListHost* host = nullptr;
  CTarvexView* view = nullptr;
};
