// Shared set-up of the dialog tests: the scripted driver as the modal service, a manual
// clock, the program's texts and the dialog templates; every window goes at the end.
#pragma once

#include <gtest/gtest.h>

#include "platform/system/Services.h"
#include "platform/system/WindowSystem.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedModalDriver.h"
#include "res/DialogTemplates.h"
#include "res/StringTable.h"

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStringTable();
    RegisterDialogTemplates();
  }
  void TearDown() override {
    EXPECT_TRUE(driver.Errors().empty()) << driver.Errors().front();
    EXPECT_EQ(driver.PendingSteps(), 0u) << "scripted prompts that never came";
    ResetWindowSystem();
  }

  using User = ScriptedModalDriver;
  ScriptedModalDriver driver;
  ManualClock clock;

 private:
  ScopedServices m_modal{&PlatformServices::modal, &driver};
  ScopedServices m_timers{&PlatformServices::timers, &clock};
};
