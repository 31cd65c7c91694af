// File > Export List... through Qt's save dialog and Copy onto Qt's clipboard: the dialog
// offers CSV and JSON, a picked type changes the typed name's extension, the file written is
// the one chosen; the selected rows land on the application's clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/QtClipboardService.h"
#include "platform/qt/QtFrameWindow.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/qt/QtSaveFileDialog.h"
#include "res/ResourceIds.h"
#include "unit/view_fixture.h"
#include "view/ExportFacts.h"

namespace viewtest {
namespace {

// Each test gets a view started with three devices, an empty folder of its own, and the Qt modal
// driver and clipboard service put in place by the two ScopedServices members, which are built
// with the fixture before SetUp runs.
class QtExport : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The process id in the name keeps test processes running side by side out of each other's
    // folders, and the removal first clears anything an earlier run with the same id left behind.
    m_folder = QDir::temp().filePath(
        QStringLiteral("lanorix_export_qt_%1").arg(QCoreApplication::applicationPid()));
    QDir(m_folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_folder));
    ASSERT_TRUE(StartView());
    for (int i = 0; i < 3; ++i) {
      Device d;
      d.name = "unit-" + std::to_string(i);
      d.ip[3] = static_cast<BYTE>(30 - i);
      d.mac[5] = static_cast<BYTE>(i);
      Receive(d);
    }
  }
  void TearDown() override {
    // The view goes first, so nothing it owns still writes into the folder when it is removed.
    ViewFixture::TearDown();
    QDir(m_folder).removeRecursively();
  }
  // Runs the command while a step acts in the save dialog once it is open, as a user would,
  // and ends it; false when no dialog came.
  bool ExportWith(const std::function<void(QFileDialog&)>& act) {
    // Command blocks in the dialog's modal loop, and the 20 ms timer fires inside that loop. Once
    // a modal QFileDialog is seen the timer stops, so act runs once. act must accept or reject the
    // dialog, or Command never returns. seen stays false when Command returns without a dialog
    // ever being active.
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      poll.stop();
      seen = true;
      act(*dialog);
    });
    poll.start(20);
    Command(ID_EXPORT_LIST);
    return seen;
  }
  // Types a name into the dialog's file name field, as a user does.
  static void TypeName(QFileDialog& dialog, const QString& name) {
    // findChild only finds this field when the dialog is built from Qt's own widgets. An ASSERT
    // failing here returns from TypeName only, not from the test.
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr) << "no file name field in the dialog";
    field->setText(name);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty, so the test's comparison fails instead of the
    // test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QtModalDriver qtModal;
  ScopedServices modalInstalled{&PlatformServices::modal, &qtModal};
  QtClipboardService qtClipboard;
  ScopedServices clipboardInstalled{&PlatformServices::clipboard, &qtClipboard};
  QString m_folder;
};

// The name the dialog proposes is read before anything is typed. A full path typed into the field
// then chooses both the folder and the name.
TEST_F(QtExport, TheSaveDialogWritesTheChosenFile) {
  const QString path = m_folder + "/inventory.csv";
  QStringList offered;
  QString proposed;
  ASSERT_TRUE(ExportWith([&](QFileDialog& dialog) {
    offered = dialog.nameFilters();
    proposed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.windowTitle(), "Export List");
    TypeName(dialog, path);
    static_cast<QDialog&>(dialog).accept();  // the Save button
  }));
  EXPECT_EQ(offered, (QStringList{"CSV (*.csv)", "JSON (*.json)"}));
  EXPECT_EQ(proposed, "devices.csv");
  const QByteArray csv = Read(path);
  EXPECT_EQ(csv.toStdString(), ExportDeviceList(*view, ExportFormat::Csv));
  EXPECT_TRUE(csv.startsWith("Device Name,IP Address,"));
  // The export wrote its file without raising any prompt through the modal service.
  EXPECT_TRUE(modal.Prompts().empty());
}

TEST_F(QtExport, PickingJsonMakesTheTypedNameAJsonFile) {
  ASSERT_TRUE(ExportWith([&](QFileDialog& dialog) {
    dialog.setDirectory(m_folder);
    TypeName(dialog, "list.csv");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    if (types == nullptr) {
      ADD_FAILURE() << "no file type box in the dialog";
      dialog.reject();
      return;
    }
    // What picking the second type does.
    types->setCurrentIndex(1);
    // setCurrentIndex alone does not emit the activated signals, which Qt emits only for a user's
    // choice, so both are emitted by hand. The dialog then changes the typed list.csv to
    // list.json.
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    EXPECT_EQ(QFileInfo(dialog.selectedFiles().value(0)).fileName(), "list.json");
    static_cast<QDialog&>(dialog).accept();  // the Save button
  }));
  const QByteArray json = Read(m_folder + "/list.json");
  EXPECT_EQ(json.toStdString(), ExportDeviceList(*view, ExportFormat::Json));
  EXPECT_TRUE(json.startsWith("[\n  {")) << json.toStdString();
  EXPECT_TRUE(json.contains("\"name\": \"unit-2\"")) << json.toStdString();
  // Only the name with the picked type's extension is written.
  EXPECT_FALSE(QFile::exists(m_folder + "/list.csv"));
}

TEST_F(QtExport, CancelWritesNothing) {
  ASSERT_TRUE(ExportWith([&](QFileDialog& dialog) {
    dialog.setDirectory(m_folder);
    dialog.reject();
  }));
  // Hidden files are counted too, so that any file at all in the folder fails the test.
  EXPECT_TRUE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(QtExport, CopyPutsTheSelectedRowsOnTheClipboard) {
  // The clipboard is primed so that a copy which writes nothing still fails the comparison. Each
  // selected row becomes one line of tab-separated fields ending in a newline, in list order.
  QGuiApplication::clipboard()->setText("before");
  Select(0);
  Select(2);
  Command(ID_EDIT_COPY);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "unit-2\t10.0.0.28\t255.255.255.0\t10.0.0.254\t00-1A-2B-00-00-02\t1.20\n"
            "unit-0\t10.0.0.30\t255.255.255.0\t10.0.0.254\t00-1A-2B-00-00-00\t1.20\n");
}

// The window's own keys and menu: Ctrl+C and Ctrl+Insert copy while a row is selected and do
// nothing without one; File > Export List... follows the list's rows.
TEST_F(QtExport, TheWindowsCopyKeysAndExportItemFollowTheList) {
  auto window = std::make_unique<QtFrameWindow>(*Frame());
  std::vector<QShortcut*> copyKeys;
  // The copy shortcuts are found by their key sequences among the window's children. Exactly two
  // must exist.
  for (QShortcut* shortcut : window->findChildren<QShortcut*>())
    if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_C) ||
        shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_Insert))
      copyKeys.push_back(shortcut);
  ASSERT_EQ(copyKeys.size(), 2u);

  QGuiApplication::clipboard()->setText("before");
  // With no row selected, neither key touches the clipboard.
  for (QShortcut* key : copyKeys) emit key->activated();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  Select(1);
  for (QShortcut* key : copyKeys) {
    QGuiApplication::clipboard()->setText("before");
    emit key->activated();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "unit-1\t10.0.0.29\t255.255.255.0\t10.0.0.254\t00-1A-2B-00-00-01\t1.20\n");
  }

  // The first menu of the bar and its first item are expected to be File and Export List....
  QMenu* file = window->menuBar()->actions().value(0)->menu();
  ASSERT_NE(file, nullptr);
  QAction* item = file->actions().value(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "&Export List...");
  // The enabled state is checked after aboutToShow, emitted here by hand as when the menu opens.
  // After ID_REFRESH the same check must leave the item disabled.
  emit file->aboutToShow();
  EXPECT_TRUE(item->isEnabled());
  Command(ID_REFRESH);
  emit file->aboutToShow();
  EXPECT_FALSE(item->isEnabled());
  // The window is destroyed here, while the frame it was built over still exists.
  window.reset();
}

TEST(QtSaveFileDialogFilters, TheFrameworkFormBecomesQtNameFilters) {
  EXPECT_EQ(QtSaveFileDialog::NameFilters("CSV (*.csv)|*.csv|JSON (*.json)|*.json||"),
            (QStringList{"CSV (*.csv)", "JSON (*.json)"}));
  EXPECT_EQ(QtSaveFileDialog::NameFilters("Text|*.txt;*.log||"), QStringList{"Text (*.txt *.log)"});
  EXPECT_TRUE(QtSaveFileDialog::NameFilters("").isEmpty());
  EXPECT_EQ(QtSaveFileDialog::ExtensionOf("JSON (*.json)"), "json");
  EXPECT_EQ(QtSaveFileDialog::ExtensionOf("All (*)"), "");
}

}  // namespace
}  // namespace viewtest
