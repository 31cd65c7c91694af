// The input dialogs on screen (offscreen platform): the widgets keep the controls' rules and
// the platform windows follow what is typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "dialogs/CAssignAddressesDlg.h"
#include "dialogs/CInputIPDlg.h"
#include "dialogs/CInputMACDlg.h"
#include "dialogs/CInputPasswordDlg.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtDialogIpAddress.h"
#include "platform/qt/QtListHost.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/system/Services.h"
#include "platform/system/WindowSystem.h"
#include "res/DialogTemplates.h"
#include "res/StringTable.h"

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// Each test registers the string table and the dialog templates. A real QtModalDriver is installed
// as the modal service for the fixture's lifetime, so DoModal shows real Qt dialogs.
class QtDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStringTable();
    RegisterDialogTemplates();
  }
  // Both timers stop before the window system is reset, so a late tick cannot act on the next
  // test's dialog.
  void TearDown() override {
    m_poll.stop();
    m_watchdog.stop();
    ResetWindowSystem();
  }

  // Acts in the dialog once it is up.
  void WhenShown(std::function<void(QtDialog&)> act) {
    // Polls every millisecond from inside DoModal's event loop. tries counts the ticks on which
    // the dialog is up but not yet active; after 500 of them the lambda acts anyway, so a platform
    // that never activates the window does not stall the test.
    m_poll.setInterval(1);
    // disconnect drops the lambda of an earlier WhenShown, which captured references to that
    // earlier call's locals.
    m_poll.disconnect();
    int tries = 0;
    QObject::connect(&m_poll, &QTimer::timeout, [this, act, tries]() mutable {
      auto* shown = qobject_cast<QtDialog*>(QApplication::activeModalWidget());
      // Act once the dialog has the keyboard, as a user would.
      if (shown == nullptr || (!shown->isActiveWindow() && ++tries < 500)) return;
      // Stopping before act makes act run only once, even when it spins the event loop itself, as
      // the settle loops do.
      m_poll.stop();
      act(*shown);
    });
    m_poll.start();
    // Whatever is left open (a dialog, a message box in it) is closed after a while, so that
    // a broken test fails instead of hanging.
    m_watchdog.disconnect();
    // After 3000 ms the watchdog fails the test for any modal widget still open and closes it, so
    // that DoModal returns.
    QObject::connect(&m_watchdog, &QTimer::timeout, [] {
      if (QWidget* shown = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "left open: " << shown->metaObject()->className();
        shown->close();
      }
    });
    m_watchdog.start(3000);
  }

  // Sends a press and release pair straight to the target, carrying text so that line edits insert
  // the character.
  static void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
  }
  // Types into whatever has the dialog's focus at each character, as a keyboard does.
  static void Type(QtDialog& d, const QString& text) {
    for (QChar c : text) {
      int key = Qt::Key_unknown;
      // ASCII letters map to Key_A..Key_Z by their capital, digits to Key_0..Key_9, and '.' to
      // Key_Period; any other character, such as é, goes as Key_unknown with its text. For
      // example, 'b' becomes Key_A + 1, which is Key_B with text "b".
      if (c.isLetter() && c.unicode() < 128) key = Qt::Key_A + (c.toUpper().unicode() - 'A');
      if (c.isDigit()) key = Qt::Key_0 + (c.unicode() - '0');
      if (c == QLatin1Char('.')) key = Qt::Key_Period;
      // Each character goes to the focus widget at that moment, so when a field moves the focus
      // on, the next character lands in the next widget.
      Key(d.focusWidget(), key, QString(c));
    }
  }
  // widgetFor maps a control id to its widget. A widget that is not a QLineEdit gives null, which
  // the tests assert on.
  static QLineEdit* Edit(QtDialog& d, int id) { return qobject_cast<QLineEdit*>(d.widgetFor(id)); }

  QtModalDriver driver;

 private:
  ScopedServices m_installed{&PlatformServices::modal, &driver};
  QTimer m_poll;
  QTimer m_watchdog;
};

TEST_F(QtDialogs, TypingIntoTheMacFieldGivesCapitalsUpToSeventeenCharacters) {
  CInputMACDlg dlg;
  // The placed text is selected when the dialog shows, so End moves the caret past it before
  // typing.
  dlg.m_strMAC = "00-1a-2B-3C-4D-5";  // placed text keeps its small letters
  std::string fieldWindowText;
  WhenShown([&](QtDialog& d) {
    QLineEdit* field = Edit(d, 1004);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("00-1a-2B-3C-4D-5"));
    EXPECT_EQ(QApplication::focusWidget(), field) << "the field is the first tab stop";
    EXPECT_EQ(field->selectedText(), field->text()) << "typing at once replaces it";
    Key(field, Qt::Key_End);
    // Only the A is added: the field takes at most seventeen characters, so the b is refused.
    Type(d, QStringLiteral("ab"));
    EXPECT_EQ(field->text(), QStringLiteral("00-1a-2B-3C-4D-5A"));
    Key(field, Qt::Key_Return);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // IDOK shows that Return confirmed the dialog, and m_strMAC receives the field's text.
  EXPECT_EQ(dlg.m_strMAC, "00-1a-2B-3C-4D-5A");
}

TEST_F(QtDialogs, PasswordFieldTakesEightBytesTypedOrPastedAndMasksThem) {
  // Each case gives the typed text, any pasted text and the expected stored bytes, with a limit of
  // eight bytes. é takes two bytes in UTF-8, so 1234567 plus é would make nine and é is refused,
  // while 123456 plus é makes eight and the x after it is refused.
  struct Case {
    const char* name;
    QString typed;
    QString pasted;
    std::string result;
  } cases[] = {
      {"ninth byte typed", QStringLiteral("123456789"), {}, "12345678"},
      {"ninth byte pasted", QStringLiteral("1234"), QStringLiteral("56789"), "12345678"},
      {"two-byte character typed at the limit", QStringLiteral("1234567\u00e9"), {}, "1234567"},
      {"two-byte character pasted at the limit", QStringLiteral("1234567"),
       QStringLiteral("\u00e9"), "1234567"},
      {"two-byte character that fits", QStringLiteral("123456\u00e9x"), {}, "123456\u00e9"},
  };
  // Each case gets a new dialog and a new WhenShown. The lambda captures c by reference, and c
  // refers to the current element of the loop.
  for (const Case& c : cases) {
    CInputPasswordDlg dlg;
    dlg.m_strPassword = "";
    WhenShown([&](QtDialog& d) {
      QLineEdit* field = Edit(d, 1001);
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->echoMode(), QLineEdit::Password);
      EXPECT_EQ(QApplication::focusWidget(), field);
      Type(d, c.typed);
      // The paste goes through the clipboard and QLineEdit::paste, so the limit must hold for
      // pasted text as well as for keys.
      if (!c.pasted.isEmpty()) {
        QApplication::clipboard()->setText(c.pasted);
        field->paste();
      }
      Key(field, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.name;
    EXPECT_EQ(dlg.m_strPassword, c.result) << c.name;
  }
}

TEST_F(QtDialogs, IpFieldsRefuse256AndLettersAndEnterConfirms) {
  CInputIPDlg dlg;
  dlg.m_strIP = "10.0.0.5";
  dlg.m_strMask = "255.255.255.0";
  dlg.m_strGateway = "10.0.0.1";
  WhenShown([&](QtDialog& d) {
    auto* ip = qobject_cast<QtDialogIpAddress*>(d.widgetFor(1000));
    ASSERT_NE(ip, nullptr);
    // Each octet has its own field, so field 3 holds the 5 of 10.0.0.5.
    EXPECT_EQ(ip->field(3)->text(), QStringLiteral("5"));
    ip->field(0)->setFocus(Qt::TabFocusReason);
    // Selecting all makes the typing replace the 10 in field 0.
    ip->field(0)->selectAll();
    Type(d, QStringLiteral("256"));
    // Typing 2, 5 and 6 leaves 25, because 256 is above 255 and the 6 is refused; the letter typed
    // next is refused as well.
    EXPECT_EQ(ip->field(0)->text(), QStringLiteral("25"));
    Type(d, QStringLiteral("x"));
    EXPECT_EQ(ip->field(0)->text(), QStringLiteral("25"));
    // Each dot moves on to the next field, so .1.2.3 fills fields 1 to 3, and the platform
    // window's text follows as 25.1.2.3.
    Type(d, QStringLiteral(".1.2.3"));
    EXPECT_EQ(ip->window()->text, "25.1.2.3");
    Key(d.focusWidget(), Qt::Key_Enter);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_newIP[0], 25);
  EXPECT_EQ(dlg.m_newIP[3], 3);
  // Only the IP differs from its starting value, so only the IP's changed flag is set.
  EXPECT_EQ(dlg.m_bIPChanged, 1);
  EXPECT_EQ(dlg.m_bMaskChanged, 0);
}

TEST_F(QtDialogs, EscapeAndTheCloseBoxCancel) {
  for (bool closeBox : {false, true}) {
    CInputMACDlg dlg;
    dlg.m_strMAC = "00-1A-2B-3C-4D-5E";
    WhenShown([closeBox](QtDialog& d) {
      if (closeBox)
        d.close();
      else
        Key(d.focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << closeBox;
  }
}

TEST_F(QtDialogs, LaidOutFromDialogUnitsWithTabOrderInCreationOrder) {
  CInputIPDlg dlg;
  WhenShown([](QtDialog& d) {
    const SIZE base = QtModalDriver::BaseUnits(d.font());
    // A dialog 124 units wide is 124*cx/4 pixels. The test computes this in eighths, adding 4 to
    // round to the nearest pixel; for example, cx 8 gives (1984 + 4) / 8 = 248.
    EXPECT_EQ(d.width(), (124 * base.cx * 2 + 4) / 8);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Dialog Frame"));
    auto* confirm = qobject_cast<QPushButton*>(d.widgetFor(IDOK));
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isDefault());
    EXPECT_EQ(confirm->text(), QStringLiteral("Confirm"));
    auto* ip = qobject_cast<QtDialogIpAddress*>(d.widgetFor(1000));
    // At show, the focus is on the IP control's first field, the first tab stop.
    EXPECT_EQ(QApplication::focusWidget(), ip->field(0));
    // Tab leaves the IP control as a whole, whichever field has the caret.
    ip->field(2)->setFocus();
    Key(ip->field(2), Qt::Key_Tab);
    auto* mask = qobject_cast<QtDialogIpAddress*>(d.widgetFor(1001));
    EXPECT_EQ(QApplication::focusWidget(), mask->field(0));
    // From the mask's first field, two Tabs pass the gateway control and reach Confirm; one more
    // reaches Cancel.
    Key(QApplication::focusWidget(), Qt::Key_Tab);
    Key(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), confirm);
    Key(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.widgetFor(IDCANCEL));
    Key(QApplication::focusWidget(), Qt::Key_Return);  // Enter on Cancel presses Cancel
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Maximized by the window system, the dialog takes the size it is given with its controls
// together in the middle; restored, it has its own fixed size again.
TEST_F(QtDialogs, MaximizedDialogFollowsTheGivenSizeAndGetsItsOwnBack) {
  CInputMACDlg dlg;
  WhenShown([](QtDialog& d) {
    const QSize own = d.size();
    QWidget* confirm = d.widgetFor(IDOK);
    const QPoint placed = confirm->pos();
    // Equal minimum and maximum sizes mean the dialog starts at a fixed size.
    ASSERT_EQ(d.minimumSize(), d.maximumSize());
    // Window state changes arrive as events, so 20 short passes process them before any size is
    // read.
    auto settle = [] {
      for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    d.windowHandle()->setWindowStates(Qt::WindowMaximized);
    settle();
    EXPECT_GT(d.width(), own.width());
    EXPECT_GT(d.height(), own.height());
    // The controls keep their layout and shift by half the extra width and height, which centers
    // them; for example, 100 more pixels of width moves Confirm 50 to the right.
    EXPECT_EQ(confirm->pos(),
              placed + QPoint((d.width() - own.width()) / 2, (d.height() - own.height()) / 2));
    d.windowHandle()->setWindowStates(Qt::WindowNoState);
    settle();
    EXPECT_EQ(d.size(), own);
    EXPECT_EQ(d.minimumSize(), own);
    EXPECT_EQ(d.maximumSize(), own);
    EXPECT_EQ(confirm->pos(), placed);
    Key(d.focusWidget(), Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(QtDialogs, MessageBoxShowsCaptionTextAndTheAskedIcon) {
  // A zero-delay timer reads the box from inside its modal loop, and accept makes MessageBox
  // return IDOK.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption, text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    icon = box->icon();
    caption = box->windowTitle();
    text = box->text();
    box->accept();
  });
  EXPECT_EQ(
      driver.MessageBox(nullptr, "Socket port '4000' Open fail", "Lanorix", MB_ICONEXCLAMATION),
      IDOK);
  // MB_ICONEXCLAMATION is shown with QMessageBox's Warning icon.
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(caption, QStringLiteral("Lanorix"));
  EXPECT_EQ(text, QStringLiteral("Socket port '4000' Open fail"));
}

TEST_F(QtDialogs, AssignAddressesShowsItsPreviewTableAndStatus) {
  CAssignAddressesDlg dlg;
  dlg.m_strMask = "255.255.255.0";
  dlg.m_strGateway = "10.0.0.1";
  // m_onPreview is what the Preview button runs; here it fills two rows and the status line
  // directly.
  dlg.m_onPreview = [&dlg] {
    dlg.ShowRows({{"New-1", "00-1A-2B-00-00-01", "10.0.0.254", "10.0.0.21", ""},
                  {"New-2", "00-1A-2B-00-00-02", "10.0.0.254", "10.0.0.22", ""}});
    dlg.ShowStatus("2 devices, 2 to change.");
  };
  WhenShown([&](QtDialog& d) {
    auto* table = qobject_cast<QtListHost*>(d.widgetFor(IDC_ASSIGN_LIST));
    ASSERT_NE(table, nullptr) << "the preview is the list control on screen";
    auto* preview = qobject_cast<QPushButton*>(d.widgetFor(IDC_ASSIGN_PREVIEW));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isDefault()) << "Enter previews; only Assign sends";
    // click runs the callback synchronously, so the list holds two items right after it.
    preview->click();
    EXPECT_EQ(::SendMessage(table->listWindow(), LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_FALSE(table->grab().isNull());
    auto* status = qobject_cast<QLabel*>(d.widgetFor(IDC_ASSIGN_STATUS));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("2 devices, 2 to change."));
    // SetRunning(true) disables the Send and IDC_ASSIGN_FIRST controls, while Cancel stays
    // enabled.
    dlg.SetRunning(true);
    EXPECT_FALSE(d.widgetFor(IDC_ASSIGN_SEND)->isEnabled());
    EXPECT_FALSE(d.widgetFor(IDC_ASSIGN_FIRST)->isEnabled());
    EXPECT_TRUE(d.widgetFor(IDCANCEL)->isEnabled());
    Key(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(QtDialogs, AssignAddressesTableLiesBelowTheFieldsAndTakesTheRoomGiven) {
  CAssignAddressesDlg dlg;
  WhenShown([&](QtDialog& d) {
    auto settle = [] {
      for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    settle();
    QWidget* table = d.widgetFor(IDC_ASSIGN_LIST);
    QWidget* gateway = d.widgetFor(IDC_ASSIGN_GATEWAY);
    QWidget* status = d.widgetFor(IDC_ASSIGN_STATUS);
    QWidget* close = d.widgetFor(IDCANCEL);
    ASSERT_NE(table, nullptr);
    // The table hosts a list that fits itself to the table; that must not move the table.
    EXPECT_GT(table->y(), gateway->geometry().bottom());
    EXPECT_LT(table->geometry().bottom(), status->y());
    // The table spans at least nine tenths of the dialog's width.
    EXPECT_GE(table->width(), d.width() * 9 / 10);
    const QRect before = table->geometry();
    const QPoint closeBefore = close->pos();
    // Unlike the input dialogs, this one's minimum and maximum sizes differ.
    EXPECT_NE(d.minimumSize(), d.maximumSize()) << "a dialog with a table may be made larger";
    d.resize(d.width() + 200, d.height() + 120);
    settle();
    // All extra room goes to the table: its top-left stays put while its bottom-right grows by 200
    // by 120. Cancel moves by the same amount, and the status label widens by 200.
    EXPECT_EQ(table->geometry(), before.adjusted(0, 0, 200, 120));
    EXPECT_EQ(close->pos(), closeBefore + QPoint(200, 120));
    EXPECT_EQ(status->width(), before.width() + 200);
    Key(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
