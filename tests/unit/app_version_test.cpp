// The version comes from the build (one number in CMake); the texts that show it must read
// exactly as they always have.
#include <gtest/gtest.h>

#include "platform/system/Resources.h"
#include "res/ProgramResources.h"

namespace {

TEST(VersionTextsTest, TitleAndAboutBoxReadAsBefore) {
  RegisterProgramResources();
  const ResourceTable& table = ResourceTable::Get();
  ASSERT_EQ(table.strings.count(128), 1u);
  EXPECT_EQ(table.strings.at(128), "Lanorix V1.20");

  ASSERT_EQ(table.dialogs.count(100), 1u);
  const DialogTemplate& about = table.dialogs.at(100);
  EXPECT_EQ(about.title, "About Lanorix");
  std::vector<std::string> texts;
  for (const DialogItemTemplate& item : about.items) texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"#128", "Lanorix v1.20", "確定"}));
}

}  // namespace
