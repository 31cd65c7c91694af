// The dialogs as assistive technology reads them (offscreen platform): each entry field is
// named by its label, an IP address control is one field with its dotted value, and the About
// box's picture has a name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "app/CAboutDlg.h"
#include "dialogs/CInputIPDlg.h"
#include "dialogs/CInputMACDlg.h"
#include "dialogs/CInputPasswordDlg.h"
#include "platform/afx/CWinApp.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtDialogIpAddress.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/system/Services.h"
#include "platform/system/WindowSystem.h"
#include "res/ProgramResources.h"

// Lets gtest print QString values in failure messages as quoted text rather than as raw bytes.
static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

struct Field {
  QString name;
  QAccessible::Role role;
  QString value;
};

// Every leaf of the dialog's tree that takes input or shows something, in tree order.
void Leaves(QAccessibleInterface* node, QList<QAccessibleInterface*>& out, int depth = 0) {
  // Null children are skipped, and the depth limit of 8 stops the descent in a deep or cyclic
  // tree.
  if (node == nullptr || depth > 8) return;
  // Only nodes without children are collected; containers are walked through but not listed.
  if (node->childCount() == 0) out << node;
  for (int i = 0; i < node->childCount(); ++i) Leaves(node->child(i), out, depth + 1);
}

// Each test registers the program's resources first and resets the window system afterwards, so
// windows from one test do not leak into the next.
class AccessibleDialogs : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramResources(); }
  void TearDown() override { ResetWindowSystem(); }

  // Runs the dialog; look() sees it on screen once it has the keyboard, then it is cancelled.
  void Show(CDialog& dialog, const std::function<void(QtDialog&)>& look) {
    // DoModal blocks, so a 1 ms timer polls from inside its event loop for the modal dialog.
    bool looked = false;
    int tries = 0;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QtDialog*>(QApplication::activeModalWidget());
      // Waits until the dialog has keyboard focus, counting ticks only while it is up but
      // inactive; after 3000 such ticks it is examined anyway.
      if (shown == nullptr || (!shown->isActiveWindow() && ++tries < 3000)) return;
      poll.stop();
      look(*shown);
      looked = true;
      // Rejecting the dialog ends DoModal; if the dialog never appeared, looked stays false and
      // the EXPECT below fails.
      static_cast<QDialog*>(shown)->reject();
    });
    poll.start();
    dialog.DoModal();
    EXPECT_TRUE(looked);
  }

  // The fields a reader finds in the dialog: editable texts, with name and value.
  static QList<Field> Fields(QtDialog& shown) {
    QList<QAccessibleInterface*> leaves;
    Leaves(QAccessible::queryAccessibleInterface(&shown), leaves);
    QList<Field> fields;
    for (QAccessibleInterface* leaf : leaves)
      if (leaf->role() == QAccessible::EditableText)
        fields << Field{
            leaf->text(QAccessible::Name), leaf->role(),
            leaf->textInterface() != nullptr
                ? leaf->textInterface()->text(0, leaf->textInterface()->characterCount())
                : leaf->text(QAccessible::Value)};
    return fields;
  }

  QtModalDriver driver;
  // Declared after driver, so the modal driver is installed once it exists and removed before it
  // is destroyed.
  ScopedServices installed{&PlatformServices::modal, &driver};
};

TEST_F(AccessibleDialogs, IpAddressControlsAreOneLabelledFieldEach) {
  CInputIPDlg dialog;
  dialog.m_strIP = "192.168.1.10";
  dialog.m_strMask = "255.255.255.0";
  dialog.m_strGateway = "0.0.0.0";
  Show(dialog, [](QtDialog& shown) {
    const QList<Field> fields = Fields(shown);
    // Three fields in tree order (address, mask, gateway): each IP address control counts as one
    // field, not as four parts.
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0].name, QString("Input IP Address"));
    EXPECT_EQ(fields[0].value, QString("192.168.1.10"));
    EXPECT_EQ(fields[1].name, QString("Input Subnet Mask"));
    EXPECT_EQ(fields[1].value, QString("255.255.255.0"));
    EXPECT_EQ(fields[2].name, QString("Input Gateway IP"));
    EXPECT_EQ(fields[2].value, QString("0.0.0.0"));

    // The part with the focus speaks for the whole control.
    auto* ip = qobject_cast<QtDialogIpAddress*>(shown.widgetFor(1000));
    ASSERT_NE(ip, nullptr);
    ip->field(2)->setFocus();
    ip->field(2)->setCursorPosition(1);
    QAccessibleInterface* part = QAccessible::queryAccessibleInterface(ip->field(2));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->text(QAccessible::Name), QString("Input IP Address"));
    EXPECT_EQ(part->text(QAccessible::Value), QString("192.168.1.10"));
    EXPECT_TRUE(part->state().focused);
    // The part reports the dialog as its parent, so a reader sees it in place of the whole
    // control.
    EXPECT_EQ(part->parent(), QAccessible::queryAccessibleInterface(&shown));
    // "192.168." is 8 characters: the cursor after the first digit of the third part.
    ASSERT_NE(part->textInterface(), nullptr);
    EXPECT_EQ(part->textInterface()->cursorPosition(), 9);
    // 1001, the mask control, must not report focus while the address control has it.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(shown.widgetFor(1001))->state().focused);
  });
}

TEST_F(AccessibleDialogs, MacAndPasswordFieldsAreNamedByTheirGroupBoxes) {
  CInputMACDlg mac;
  mac.m_strMAC = "00-1A-2B-3C-4D-5E";
  Show(mac, [](QtDialog& shown) {
    const QList<Field> fields = Fields(shown);
    // The MAC dialog has a single entry field, named by its group box.
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].name, QString("Input MAC"));
    EXPECT_EQ(fields[0].value, QString("00-1A-2B-3C-4D-5E"));
  });
  CInputPasswordDlg password;
  Show(password, [](QtDialog& shown) {
    const QList<Field> fields = Fields(shown);
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].name, QString("Input Password"));
    auto* edit = qobject_cast<QLineEdit*>(shown.widgetFor(1001));
    ASSERT_NE(edit, nullptr);
    // The password field is marked as a password edit, so a reader does not speak what is typed.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(edit)->state().passwordEdit);
  });
}

TEST_F(AccessibleDialogs, AboutBoxReadsItsPictureTextAndButton) {
  // The application's name, "Lanorix", feeds the About box's title and its texts.
  CWinApp named("Lanorix");
  CAboutDlg about;
  Show(about, [](QtDialog& shown) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&shown);
    EXPECT_EQ(box->text(QAccessible::Name), QString("About Lanorix"));
    QList<QAccessibleInterface*> leaves;
    Leaves(box, leaves);
    QStringList read;
    for (QAccessibleInterface* leaf : leaves)
      read << QString::number(leaf->role()) + ":" + leaf->text(QAccessible::Name);
    // Each leaf is written as role number and name, so the check covers the order as well as the
    // roles: picture, then version text, then button.
    EXPECT_EQ(read, (QStringList{QString::number(QAccessible::Graphic) + ":Lanorix",
                                 QString::number(QAccessible::StaticText) + ":Lanorix v1.20",
                                 QString::number(QAccessible::Button) + ":確定"}));
  });
}

}  // namespace
