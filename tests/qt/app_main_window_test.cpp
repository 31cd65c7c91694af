// The main window on Qt's offscreen platform, driven by the real application shell on the
// platform's test doubles (manual clock, in-memory network, scripted message boxes).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "platform/afx/CMenu.h"
#include "platform/afx/CView.h"
#include "platform/qt/QtFrameStatusBar.h"
#include "platform/qt/QtFrameToolBar.h"
#include "platform/qt/QtModalDriver.h"
#include "qt/main_window_fixture.h"

namespace {

// MainWindowTest adds one helper to MainWindowFixture; the tests use the fixture's window, frame,
// view, host, clock, modal and app members.
class MainWindowTest : public MainWindowFixture {
 protected:
  // Reads the text of the Qt status bar pane at index, so checks see what is on screen rather than
  // what the frame's status bar object holds.
  QString PaneText(int index) const { return window->frameStatusBar()->pane(index)->text(); }
};

// Checks the fixed shell: the title, the four top-level menus in order with their ampersand
// mnemonics, a toolbar that can be neither moved nor floated with 32-pixel icons, and five status
// panes.
TEST_F(MainWindowTest, HasTitleMenusToolbarAndStatusBar) {
  EXPECT_EQ(window->windowTitle(), QString("Lanorix V1.20"));
  QStringList menus;
  for (QAction* a : window->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&View", "&Device", "&Help"}));

  QtFrameToolBar* toolBar = window->frameToolBar();
  ASSERT_NE(toolBar, nullptr);
  EXPECT_FALSE(toolBar->isMovable());
  EXPECT_FALSE(toolBar->isFloatable());
  EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));
  // Nine toolbar actions with separators at positions 1 and 7 split the buttons into three groups:
  // one before the first separator, five between the separators, and one after.
  ASSERT_EQ(toolBar->actions().size(), 9);
  EXPECT_TRUE(toolBar->actions()[1]->isSeparator());
  EXPECT_TRUE(toolBar->actions()[7]->isSeparator());
  // actionFor looks up a toolbar action by command id; the button must carry both a tooltip and an
  // icon.
  EXPECT_EQ(toolBar->actionFor(32781)->toolTip(), QString("Modify MAC"));
  EXPECT_FALSE(toolBar->actionFor(32781)->icon().isNull());

  QtFrameStatusBar* status = window->frameStatusBar();
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(status->paneCount(), 5);
  // The last pane has a fixed width of 100 pixels. Pane 0 is the message pane, which shows Ready
  // when idle.
  EXPECT_EQ(status->pane(4)->width(), 100);
  EXPECT_EQ(PaneText(0), QString("Ready"));
}

// The about button is the rightmost button. Its right edge must not pass LOGO_X, so the logo drawn
// from that x never covers a button.
TEST_F(MainWindowTest, LastButtonEndsLeftOfTheLogo) {
  QtFrameToolBar* toolBar = window->frameToolBar();
  QWidget* about = toolBar->widgetForAction(toolBar->actionFor(ID_APP_ABOUT));
  ASSERT_NE(about, nullptr);
  EXPECT_LE(about->geometry().right(), CMainFrame::LOGO_X);
}

TEST_F(MainWindowTest, LogoIsPaintedAt300By3AndStaysAfterRepaint) {
  QtFrameToolBar* toolBar = window->frameToolBar();
  // Advancing the manual clock by one LOGO_PERIOD_MS lets the logo timer fire once, without
  // depending on wall time.
  clock.Advance(CMainFrame::LOGO_PERIOD_MS);
  const QImage& overlay = toolBar->overlay();
  ASSERT_FALSE(overlay.isNull());
  // The overlay may be in device pixels. Dividing each coordinate by the ratio maps it to the
  // logical coordinates of the logo rectangle; at ratio 2, pixel (600, 6) maps to logical (300,
  // 3).
  const qreal dpr = overlay.devicePixelRatio();
  const QRect logo(CMainFrame::LOGO_X, CMainFrame::LOGO_Y, CMainFrame::LOGO_WIDTH,
                   CMainFrame::LOGO_HEIGHT);
  // Counts opaque overlay pixels inside and outside the logo rectangle. More than 200 inside shows
  // the logo was drawn, and none outside shows nothing spills past LOGO_X, LOGO_Y, LOGO_WIDTH and
  // LOGO_HEIGHT.
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < overlay.height(); ++y)
    for (int x = 0; x < overlay.width(); ++x)
      if (qAlpha(overlay.pixel(x, y)) != 0)
        (logo.contains(QPoint(static_cast<int>(x / dpr), static_cast<int>(y / dpr))) ? inside
                                                                                     : outside)++;
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);

  // The toolbar repaints itself; the logo is still there without another tick.
  toolBar->repaint();
  // grab renders the toolbar again. Its copy is the reference picture, taken before the window
  // changes size.
  const QImage shown = toolBar->grab().toImage();
  const QImage before = shown.copy();
  // Widening the window by 40 pixels lays out and repaints the toolbar without advancing the
  // clock, so the logo must come from painting and not from a timer tick.
  window->resize(window->width() + 40, window->height());
  QApplication::processEvents();
  const QImage after = toolBar->grab(QRect(logo.topLeft(), logo.size())).toImage();
  // The reference is in device pixels, so the logical logo rectangle is scaled by its ratio before
  // cropping. The grab of the logo area after the resize must match that crop pixel for pixel.
  EXPECT_EQ(after, before.copy(QRect(logo.topLeft() * before.devicePixelRatio(),
                                     logo.size() * before.devicePixelRatio())));
}

TEST_F(MainWindowTest, DeviceButtonsDisabledWithoutSelection) {
  // idleUpdate runs the command-enable pass once. With no device selected, the five device ids are
  // disabled, while 32772 and about stay enabled.
  window->idleUpdate();
  QtFrameToolBar* toolBar = window->frameToolBar();
  for (UINT id : {32780u, 32781u, 32782u, 32783u, 32814u})
    EXPECT_FALSE(toolBar->actionFor(id)->isEnabled()) << id;
  EXPECT_TRUE(toolBar->actionFor(32772)->isEnabled());
  EXPECT_TRUE(toolBar->actionFor(ID_APP_ABOUT)->isEnabled());
}

// Enter and Leave go straight to the button widget, as pointer movement would send them. The
// message pane shows the command's prompt while the pointer is inside and returns to Ready on
// leave.
TEST_F(MainWindowTest, PointerOnAButtonShowsItsPromptUntilItLeaves) {
  QtFrameToolBar* toolBar = window->frameToolBar();
  QWidget* button = toolBar->widgetForAction(toolBar->actionFor(32781));
  ASSERT_NE(button, nullptr);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(button, &enter);
  EXPECT_EQ(PaneText(0), QString("Modify MAC which selects device。"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(button, &leave);
  EXPECT_EQ(PaneText(0), QString("Ready"));
}

TEST_F(MainWindowTest, ToolBarMenuItemHidesAndShowsTheToolbar) {
  // View is the second menu bar entry, and Tool Bar is its first item. Emitting aboutToShow runs
  // the update that sets the check mark from the toolbar's visibility, as opening the menu would.
  QMenu* view = window->menuBar()->actions()[1]->menu();
  ASSERT_NE(view, nullptr);
  QAction* item = view->actions()[0];
  ASSERT_EQ(item->text(), QString("&Tool Bar"));
  emit view->aboutToShow();
  EXPECT_TRUE(item->isChecked());
  // Triggering the checked item hides the toolbar. After the next aboutToShow the item is
  // unchecked, and triggering it again shows the toolbar.
  item->trigger();
  EXPECT_TRUE(window->frameToolBar()->isHidden());
  emit view->aboutToShow();
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(window->frameToolBar()->isHidden());
}

TEST_F(MainWindowTest, OnlinePaneMirrorsTheStatusBar) {
  // Text set on the frame's status bar object appears in the Qt pane with the same index.
  frame->m_wndStatusBar.SetPaneText(4, "Online : 3", TRUE);
  EXPECT_EQ(PaneText(4), QString("Online : 3"));
}

TEST_F(MainWindowTest, ALongMessageIsCutShortAndNeverWidensTheWindow) {
  // A hint of a factory-fresh device is one long sentence; the window keeps its width and the
  // whole sentence is the pane's tooltip and accessible description.
  const std::string sentence =
      "The device keeps its factory address, which lies outside every subnet of this computer, "
      "and its password is the factory one, so anyone on the segment can change it; its name "
      "is shared with another device and its gateway is outside its own subnet.";
  // The minimum width is taken before the long text arrives, so the test can show that the text
  // does not raise it.
  const int widthBefore = window->minimumSizeHint().width();
  frame->m_wndStatusBar.SetPaneText(0, sentence, TRUE);
  QApplication::processEvents();
  QLabel* pane = window->frameStatusBar()->pane(0);
  // The label text is the full sentence, so any shortening happens only in how it is drawn. The
  // tooltip and the accessible description carry the same full text.
  EXPECT_EQ(PaneText(0), QString::fromStdString(sentence));
  EXPECT_EQ(pane->toolTip(), QString::fromStdString(sentence));
  EXPECT_EQ(pane->accessibleDescription(), QString::fromStdString(sentence));
  EXPECT_EQ(window->minimumSizeHint().width(), widthBefore);
  // 1280 bounds both the size hint and the minimum size, so the window still fits a screen that
  // wide.
  EXPECT_LE(window->minimumSizeHint().width(), 1280);
  EXPECT_LE(window->minimumSize().width(), 1280);
  // Shrinking to 800 must succeed, and the message pane must still end inside the status bar.
  window->resize(800, window->height());
  QApplication::processEvents();
  EXPECT_EQ(window->width(), 800);
  EXPECT_LE(pane->geometry().right(), window->frameStatusBar()->width());
}

TEST_F(MainWindowTest, AboutBoxShowsNameVersionAndButtonOnScreen) {
  // A real QtModalDriver is installed as the modal service for this scope only, so the about box
  // appears as a real modal Qt window.
  QtModalDriver screen;
  ScopedServices onScreen(&PlatformServices::modal, &screen);
  QString title;
  QStringList labels;
  QStringList buttons;
  bool icon = false;
  // The zero-delay timer fires inside the box's own modal loop once SendMessage below has opened
  // it. It records the title, the non-empty label texts, whether any label has a pixmap, and the
  // button texts.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) labels << label->text();
      if (!label->pixmap().isNull()) icon = true;
    }
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) buttons << button->text();
    // Clicking the first button stands for the user's answer. If the box is a QDialog that is
    // still visible afterwards, reject closes it so that SendMessage can return.
    if (!buttons.isEmpty()) box->findChildren<QAbstractButton*>().front()->click();
    if (auto* dialog = qobject_cast<QDialog*>(box); dialog != nullptr && dialog->isVisible())
      dialog->reject();
  });
  // SendMessage returns only after the box has closed, so the captured values are complete when
  // the checks run.
  frame->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
  EXPECT_EQ(title, QString("About Lanorix"));
  EXPECT_TRUE(labels.contains("Lanorix v1.20")) << labels.join("|").toStdString();
  EXPECT_EQ(buttons, QStringList{QString("確定")});
  EXPECT_TRUE(icon);
}

TEST_F(MainWindowTest, ContextMenuOnScreenShowsItemStatesAndPrompts) {
  // Menu resource 142 is loaded, and its first submenu is tracked over the frame's active view.
  CMenu context;
  ASSERT_TRUE(context.LoadMenu(142));
  QStringList texts;
  QList<bool> enabled;
  QString prompt;
  // This timer also runs inside the popup's loop. It records each item's text (a dash for a
  // separator) and enabled state, hovers the fifth item to read its prompt from pane 0, and then
  // closes the popup.
  QTimer::singleShot(0, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    for (QAction* a : popup->actions()) {
      texts << (a->isSeparator() ? QString("-") : a->text());
      enabled << a->isEnabled();
    }
    popup->actions()[4]->hover();
    prompt = PaneText(0);
    popup->close();
  });
  context.GetSubMenu(0)->TrackPopupMenu(0, 20, 20, frame->GetActiveView());
  EXPECT_EQ(texts,
            (QStringList{"Modify IP", "Modify MAC", "Web Browser", "Soft Reset", "Update Firmware",
                         "Assig&n Addresses...", "-", "&Auto Arrange", "-", "&Refresh"}));
  ASSERT_EQ(enabled.size(), 10);
  // With no selection, the first six items are disabled, while Auto Arrange at index 7 and Refresh
  // at index 9 are enabled. The separators at 6 and 8 are not checked.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(enabled[i]) << i;
  EXPECT_TRUE(enabled[7]);
  EXPECT_TRUE(enabled[9]);
  EXPECT_EQ(prompt, QString("Update Firmware which selects device。"));
  // After the menu closes, the next idle pass puts Ready back in place of the hovered prompt.
  window->idleUpdate();
  EXPECT_EQ(PaneText(0), QString("Ready"));
}

// A menu a key opened has its first item active, so that the first Enter chooses it; one the
// pointer opened has none, as before.
TEST_F(MainWindowTest, TheMenuKeyOpensTheContextMenuWithItsFirstItemActiveForEnter) {
  // One row is inserted and made both selected and focused, so the device commands are enabled and
  // Modify IP is the first item that can be chosen.
  CListCtrl& list = view->GetListCtrl();
  ASSERT_EQ(list.InsertItem(0, "Lab", 2), 0);
  list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  host->setFocus();
  // Each pass resets the scripted modal driver, so the prompt count and the pending steps belong
  // to that pass alone.
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "Menu key" : "right click");
    modal = ScriptedModalDriver{};
    if (byKey) modal.AnswerMessageBox();  // Modify IP: the row's device was never heard
    QString active = "none";
    bool popupSeen = false;
    // The 100 ms delay lets the popup open before the lambda reads its active action and sends
    // Return (key pass) or Escape (click pass). If no popup appears, popupSeen stays false and the
    // assertion below fails.
    QTimer::singleShot(100, [&] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (popup == nullptr) return;
      popupSeen = true;
      if (popup->activeAction() != nullptr) active = popup->activeAction()->text();
      QKeyEvent enter(QEvent::KeyPress, byKey ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(popup, &enter);
      // Still open (the key only made an item active): the test goes on, and fails.
      if (QApplication::activePopupWidget() == popup) popup->close();
    });
    if (byKey) {
      QKeyEvent menuKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
      QApplication::sendEvent(host, &menuKey);
    } else {
      // The pointer pressed last (a click in the list), then the menu opens as a right click
      // opens it.
      const QPoint at(host->width() - 5, host->height() - 5);
      // A press and release at the host's bottom-right corner, 5 pixels in, make the pointer the
      // last input. The menu is then opened through TrackPopupMenu, as a right click opens it.
      QMouseEvent press(QEvent::MouseButtonPress, at, host->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(host, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, host->mapToGlobal(at), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(host, &release);
      CMenu context;
      ASSERT_TRUE(context.LoadMenu(142));
      context.GetSubMenu(0)->TrackPopupMenu(0, 20, 20, frame->GetActiveView());
    }
    ASSERT_TRUE(popupSeen);
    EXPECT_EQ(active, byKey ? QString("Modify IP") : QString("none"));
    // The first Enter ran the command: its message came.
    EXPECT_EQ(modal.Prompts().size(), byKey ? 1u : 0u);
    // Zero pending steps means every scripted answer was used, so a message box that was expected
    // but never shown also fails the test.
    EXPECT_EQ(modal.PendingSteps(), 0u);
  }
}

// Without a selection the device commands are greyed: the Menu key on a focused row then makes
// no item active, so that Enter does not run the next item that can be chosen (Auto Arrange).
TEST_F(MainWindowTest, TheMenuKeyOnAFocusedRowWithoutSelectionMakesNoItemActive) {
  CListCtrl& list = view->GetListCtrl();
  ASSERT_EQ(list.InsertItem(0, "Lab", 2), 0);
  // The mask covers both bits while the value sets only focus, so the row ends up focused with any
  // selection cleared.
  list.SetItemState(0, LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  host->setFocus();
  // Saved so the check below can detect whether Enter toggled Auto Arrange.
  const int arranged = view->m_bAutoArrange;
  QString active = "none";
  bool popupSeen = false;
  QTimer::singleShot(100, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (popup == nullptr) return;
    popupSeen = true;
    if (popup->activeAction() != nullptr) active = popup->activeAction()->text();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(popup, &enter);
    // If Return left the popup open, it is closed here, so the test fails on its checks instead of
    // waiting in the popup loop.
    if (QApplication::activePopupWidget() == popup) popup->close();
  });
  QKeyEvent menuKey(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
  QApplication::sendEvent(host, &menuKey);
  ASSERT_TRUE(popupSeen);
  EXPECT_EQ(active, QString("none"));
  EXPECT_EQ(view->m_bAutoArrange, arranged) << "Enter toggled Auto Arrange";
}

// Qt offers a menu of the window's bars on a context request over the menu bar or the toolbar
// (Alt+V, Escape, then the Menu key): its one item has no name and hides the toolbar behind
// View > Tool Bar's back. The window offers none.
TEST_F(MainWindowTest, NoMenuOfBarsHidesTheToolbarBehindTheViewMenu) {
  // isVisibleTo checks the toolbar's own shown state relative to the window, whether or not the
  // window itself is on screen.
  ASSERT_TRUE(window->frameToolBar()->isVisibleTo(window.get()));
  for (QWidget* over :
       {static_cast<QWidget*>(window->menuBar()), static_cast<QWidget*>(window->frameToolBar())}) {
    bool popupSeen = false;
    QTimer::singleShot(100, [&] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popupSeen = true;
        popup->close();
      }
    });
    // A keyboard-reason context menu event at (5, 5) goes straight to the menu bar and then to the
    // toolbar, as the Menu key would deliver it.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              over->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(over, &request);
    // Nothing here blocks in a popup loop, so a local event loop runs for 200 ms. That gives a
    // popup time to open and the 100 ms timer time to see it.
    QTimer settle;
    settle.setSingleShot(true);
    QEventLoop wait;
    QObject::connect(&settle, &QTimer::timeout, &wait, &QEventLoop::quit);
    settle.start(200);
    wait.exec();
    EXPECT_FALSE(popupSeen) << over->metaObject()->className();
  }
  // The toolbar is still shown, so no popup item hid it.
  EXPECT_TRUE(window->frameToolBar()->isVisibleTo(window.get()));
}

// A screen reader names the toolbar and the device table.
TEST_F(MainWindowTest, TheToolbarAndTheTableHaveNames) {
  // queryAccessibleInterface returns what assistive tools read: the toolbar's name, and the list
  // host's role and name.
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window->frameToolBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->text(QAccessible::Name), QString("Tool Bar"));
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(host);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_EQ(table->text(QAccessible::Name), QString("Devices"));
}

// Shown when the window is too narrow for every button.
TEST_F(MainWindowTest, TheToolbarsOverflowButtonIsNamed) {
  // qt_toolbar_ext_button is the object name of Qt's toolbar extension button. It is looked up by
  // that name here, whatever the window's width.
  auto* more = window->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  ASSERT_NE(more, nullptr);
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(more);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->text(QAccessible::Name), QString("More Tools"));
  EXPECT_FALSE(reader->text(QAccessible::Description).isEmpty());
}

// Closing the main window must make the application post its quit, which m_bQuitPosted records.
TEST_F(MainWindowTest, ClosingTheWindowEndsTheProgram) {
  window->close();
  EXPECT_TRUE(app->m_bQuitPosted);
}

}  // namespace
