// The translation seam: what the window loads goes through the translator, what is recorded
// or read by programs does not, and the list the catalogs are made from is the one translated.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/system/ResourceTexts.h"
#include "platform/system/Resources.h"
#include "platform/system/Translation.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"

namespace {

// Marks every text it translates, so that a test sees which ones went through it.
class MarkingTranslator final : public TranslationService {
 public:
  std::string Translate(const char* context, const std::string& text) override {
    return std::string("[") + context + "]" + text;
  }
};

class ResourceTranslation : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgramResources(); }
  // The table as the program registers it again, for the tests after this one.
  void TearDown() override { RegisterProgramResources(); }
  MarkingTranslator m_translator;
};

TEST_F(ResourceTranslation, StringsAreTranslatedAsLoadedExceptFixedAndSourceTexts) {
  EXPECT_EQ(AfxLoadString(IDS_DEVICE_NAME), "Device Name") << "no translator: as written";
  ScopedTranslator scoped(&m_translator);
  EXPECT_EQ(AfxLoadString(IDS_DEVICE_NAME), "[StringTable]Device Name");
  EXPECT_EQ(AfxLoadString(ID_REFRESH), "[StringTable]Search all device again。\nRefresh");
  EXPECT_EQ(AfxLoadSourceString(IDS_DEVICE_NAME), "Device Name");
  // Names, the version and the refusals the command log records read the same everywhere.
  for (UINT id :
       {IDR_MAINFRAME, AFX_IDS_APP_TITLE, IDS_UNKNOWN_MODEL, IDS_MODEL_NQ710, IDS_MODEL_NQ710W,
        IDS_UNREACHABLE_DOWN, IDS_UNREACHABLE_GONE, IDS_UNREACHABLE_UNKNOWN})
    EXPECT_EQ(AfxLoadString(id), AfxLoadSourceString(id)) << id;
  std::string missing = "x";
  EXPECT_FALSE(AfxLoadString(1, missing));
  EXPECT_TRUE(missing.empty());
}

TEST_F(ResourceTranslation, MenusAndDialogsAreTranslatedInPlaceButNotIconsOrTheVersion) {
  TranslateMenusAndDialogs(m_translator);
  const ResourceTable& table = ResourceTable::Get();
  const MenuResource& file = table.menus.at(IDR_MAINFRAME).items.at(0);
  EXPECT_EQ(file.text, "[Menus]&File");
  EXPECT_EQ(file.items.at(0).text, "[Menus]&Export List...");
  EXPECT_TRUE(file.items.at(1).separator);
  EXPECT_TRUE(file.items.at(1).text.empty()) << "a separator has no text to translate";
  const DialogTemplate& ip = table.dialogs.at(IDD_IP);
  EXPECT_EQ(ip.items.at(3).text, "[Dialogs]Confirm");
  EXPECT_TRUE(ip.items.at(0).text.empty()) << "an empty field stays empty";
  const DialogTemplate& about = table.dialogs.at(IDD_ABOUTBOX);
  EXPECT_EQ(about.title, "[Dialogs]About Lanorix");
  EXPECT_EQ(about.items.at(0).text, "#" + std::to_string(IDR_MAINFRAME)) << "an icon's name";
  EXPECT_EQ(about.items.at(1).text.rfind("Lanorix v", 0), 0u) << "the version line as it is";
}

TEST_F(ResourceTranslation, TheCatalogListHoldsEachTranslatedTextOncePerContext) {
  const std::vector<ResourceText> texts = TranslatableTexts();
  auto has = [&texts](const std::string& context, const std::string& text) {
    return std::any_of(texts.begin(), texts.end(), [&](const ResourceText& t) {
      return t.context == context && t.text == text;
    });
  };
  EXPECT_TRUE(has(kStringTableContext, "Device Name"));
  EXPECT_TRUE(has(kStringTableContext, "Please enter no more than %1 characters."));
  EXPECT_TRUE(has(kMenusContext, "&Refresh"));
  EXPECT_TRUE(has(kDialogsContext, "Input Password"));
  EXPECT_TRUE(has(kDialogsContext, "確定"));
  EXPECT_FALSE(has(kStringTableContext, AfxLoadSourceString(IDS_MODEL_NQ710)));
  EXPECT_FALSE(has(kStringTableContext, AfxLoadSourceString(IDR_MAINFRAME)));
  EXPECT_FALSE(
      has(kDialogsContext, ResourceTable::Get().dialogs.at(IDD_ABOUTBOX).items.at(1).text));
  EXPECT_FALSE(has(kDialogsContext, ""));
  // "&Refresh" is in the main menu and the context menu: one entry.
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const ResourceText& t) { return t.text == "&Refresh"; }),
            1);
  // Every menu and dialog text the list names is one the translator is asked for.
  TranslateMenusAndDialogs(m_translator);
  for (const ResourceText& t : TranslatableTexts()) {
    if (t.context == std::string(kStringTableContext)) continue;
    EXPECT_EQ(t.text.rfind(std::string("[") + t.context + "]", 0), 0u) << t.text;
  }
}

}  // namespace
