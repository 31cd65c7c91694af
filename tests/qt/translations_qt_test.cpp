// The compiled catalogs: every text of the program translated with its parts kept (values,
// line breaks, mnemonics, file patterns), and the window's texts in the user's language while
// what programs read stays as written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/CAboutDlg.h"
#include "dialogs/CAssignAddressesDlg.h"
#include "dialogs/CInputIPDlg.h"
#include "dialogs/CInputMACDlg.h"
#include "dialogs/CInputPasswordDlg.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtModalDriver.h"
#include "platform/qt/QtTranslationService.h"
#include "platform/system/ResourceTexts.h"
#include "platform/system/Resources.h"
#include "platform/system/Services.h"
#include "platform/system/Translation.h"
#include "platform/system/WindowSystem.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "view/ExportFacts.h"

namespace {

const QStringList kFolders{QStringLiteral(LANORIX_CATALOG_DIR)};
const char* const kLanguages[] = {"de", "zh_TW"};

// The parts of a text a translation must keep: its values (%1 ...), line breaks (the prompt
// and tooltip halves, the port's place), file patterns and the separators of a file filter.
std::vector<QString> Parts(const QString& text) {
  static const QRegularExpression part(QStringLiteral(R"(%[1-9]|\n|\*\.[A-Za-z]+|\|)"));
  std::vector<QString> parts;
  for (auto it = part.globalMatch(text); it.hasNext();) parts.push_back(it.next().captured());
  std::sort(parts.begin(), parts.end());
  return parts;
}

// A letter marked as the menu or label's key ("&File", "檔案(&F)"); "&&" is a plain ampersand.
bool HasMnemonic(const QString& text) {
  static const QRegularExpression mnemonic(QStringLiteral("(^|[^&])&[^&]"));
  return mnemonic.match(text).hasMatch();
}

class Translations : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramResources(); }
  void TearDown() override { RegisterProgramResources(); }
};

TEST_F(Translations, EveryTextIsTranslatedKeepingItsParts) {
  const std::vector<ResourceText> texts = TranslatableTexts();
  ASSERT_GT(texts.size(), 100u);
  for (const char* language : kLanguages) {
    QTranslator catalog;
    ASSERT_TRUE(catalog.load(QStringLiteral("lanorix_") + QLatin1String(language), kFolders[0]))
        << language;
    for (const ResourceText& t : texts) {
      const QString source = QString::fromStdString(t.text);
      const QString translated = catalog.translate(t.context, t.text.c_str());
      if (translated.isEmpty()) {
        ADD_FAILURE() << language << ": no translation for " << t.text;
        continue;
      }
      EXPECT_EQ(Parts(translated), Parts(source)) << language << ": " << translated.toStdString();
      EXPECT_EQ(HasMnemonic(translated), HasMnemonic(source))
          << language << ": " << translated.toStdString();
    }
  }
}

TEST_F(Translations, TheWindowSpeaksTheLanguageButExportsAndRecordsDoNot) {
  QtTranslationService german;
  ASSERT_TRUE(german.Load({"fr_FR", "fr", "de_DE", "de"}, kFolders));
  EXPECT_EQ(german.Language(), "de");
  ScopedTranslator scoped(&german);
  EXPECT_EQ(AfxLoadString(IDS_DEVICE_NAME), "Gerätename");
  EXPECT_EQ(AfxLoadString(ID_APP_EXIT), "Programm beenden\nBeenden");
  // The toolkit's own texts, asked for by the Qt backend, come from the same catalog.
  EXPECT_EQ(QCoreApplication::translate("Toolbar", "More Tools").toStdString(),
            "Weitere Werkzeuge");
  // A file's headings, devices' model names and the refusals the command log records.
  EXPECT_EQ(ExportColumnHeadings()[0], "Device Name");
  EXPECT_EQ(AfxLoadString(IDS_UNKNOWN_MODEL), AfxLoadSourceString(IDS_UNKNOWN_MODEL));
  EXPECT_EQ(AfxLoadString(IDS_UNREACHABLE_DOWN), AfxLoadSourceString(IDS_UNREACHABLE_DOWN));
  TranslateMenusAndDialogs(german);
  EXPECT_EQ(ResourceTable::Get().menus.at(IDR_MAINFRAME).items.at(0).text, "&Datei");
}

TEST_F(Translations, ALanguageWithoutACatalogLeavesTheTextsAsWritten) {
  {
    QtTranslationService none;
    EXPECT_FALSE(none.Load({"fr_FR", "fr", "zh_CN"}, kFolders));
    EXPECT_TRUE(none.Language().empty());
    EXPECT_EQ(none.Translate(kStringTableContext, "Device Name"), "Device Name");
  }
  {
    QtTranslationService chinese;
    ASSERT_TRUE(chinese.Load({"zh_TW"}, kFolders));
    EXPECT_EQ(chinese.Translate(kStringTableContext, "Device Name"), "裝置名稱");
    EXPECT_EQ(chinese.Translate(kStringTableContext, "no such text"), "no such text");
  }
  // Gone with the service: the application translates nothing any more.
  EXPECT_EQ(QCoreApplication::translate("Toolbar", "More Tools").toStdString(), "More Tools");
}

// What of a dialog's texts does not fit its place: a button's or label's text wider than the
// widget, a group's title wider than its frame.
std::vector<std::string> TextsThatDoNotFit(QWidget& dialog) {
  std::vector<std::string> cut;
  auto check = [&cut](const QWidget* w, QString text, int room) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (!w->isVisible() || text.isEmpty()) return;
    if (w->fontMetrics().horizontalAdvance(text) > room)
      cut.push_back(text.toStdString() + " (" + std::to_string(room) + " px)");
  };
  // A push button's frame and margins take a few pixels each side.
  for (const QPushButton* b : dialog.findChildren<QPushButton*>())
    check(b, b->text(), b->width() - 8);
  for (const QLabel* l : dialog.findChildren<QLabel*>())
    if (!l->wordWrap() && l->pixmap().isNull()) check(l, l->text(), l->width());
  for (const QGroupBox* g : dialog.findChildren<QGroupBox*>())
    check(g, g->title(), g->width() - 12);
  return cut;
}

// Every dialog in every language, with nothing cut off.
class DialogLayout : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    RegisterProgramResources();
    if (*GetParam() != '\0') {
      ASSERT_TRUE(m_translator.Load({GetParam()}, kFolders));
      TranslateMenusAndDialogs(m_translator);
    }
  }
  void TearDown() override {
    ResetWindowSystem();
    RegisterProgramResources();
  }
  // Opens the dialog, checks it once shown, and closes it with Escape.
  void ExpectEverythingFits(CDialog& dialog, const char* name) {
    QTimer poll;
    bool checked = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* shown = qobject_cast<QtDialog*>(QApplication::activeModalWidget());
      if (shown == nullptr || checked) return;
      checked = true;
      for (const std::string& text : TextsThatDoNotFit(*shown))
        ADD_FAILURE() << GetParam() << ", " << name << ": does not fit: " << text;
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(shown, &escape);
    });
    poll.start(1);
    dialog.DoModal();
    EXPECT_TRUE(checked) << name;
  }

  QtTranslationService m_translator;
  QtModalDriver m_driver;
  ScopedServices m_modal{&PlatformServices::modal, &m_driver};
  ScopedTranslator m_installed{&m_translator};
};

TEST_P(DialogLayout, EveryTextFitsItsPlace) {
  CInputIPDlg ip;
  ExpectEverythingFits(ip, "Modify IP");
  CInputMACDlg mac;
  ExpectEverythingFits(mac, "Modify MAC");
  CInputPasswordDlg password;
  ExpectEverythingFits(password, "Password");
  CAssignAddressesDlg assign;
  ExpectEverythingFits(assign, "Assign Addresses");
  CAboutDlg about;
  ExpectEverythingFits(about, "About");
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayout, ::testing::Values("", "de", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return *info.param == '\0' ? std::string("en") : std::string(info.param);
                         });

}  // namespace
