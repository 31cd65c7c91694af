// An end asked for (SIGINT, SIGTERM) ends the program whenever it comes: before the main loop
// runs, and while a modal loop that runs before it (the start-up's port message) is up.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/qt/QtEventLoop.h"

namespace {

class EventLoopExit : public ::testing::Test {
 protected:
  void TearDown() override {
    // An exit asked of Qt holds until its main loop has run once: run it, so that the next
    // test's modal loops run.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
};

TEST_F(EventLoopExit, AnEndAskedBeforeTheLoopRunsIsKeptForIt) {
  QtEventLoop loop;
  loop.Exit(130);
  EXPECT_EQ(loop.Run(), 130);
}

TEST_F(EventLoopExit, AnEndAskedWhileAStartUpMessageIsUpEndsTheMessageAndTheProgram) {
  QtEventLoop loop;
  QEventLoop message;  // the message box's own loop
  QTimer guard;        // the test's limit, should the end be lost
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&message] {
    if (message.isRunning())
      message.exit(-1);
    else
      QCoreApplication::exit(-1);
  });
  QTimer::singleShot(0, [&loop] { loop.Exit(143); });
  guard.start(3000);
  message.exec();
  EXPECT_TRUE(guard.isActive()) << "the message stayed up";
  guard.start(3000);
  EXPECT_EQ(loop.Run(), 143) << "the program went on running";
}

}  // namespace
