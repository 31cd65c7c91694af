// The device list's built-in column widths follow the list's font: every column holds its
// widest text and its heading, and never gets narrower than built in.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "view/ColumnWidths.h"

namespace {

using Measure = std::function<int(const std::string&)>;

// A font of width pixels a character, but for the characters given.
Measure Font(int width, std::map<char, int> wider = {}) {
  return [width, wider](const std::string& text) {
    int total = 0;
    for (char c : text) {
      auto it = wider.find(c);
      total += it != wider.end() ? it->second : width;
    }
    return total;
  };
}

const int kBuiltIn[] = {120, 120, 120, 120, 130, 95};
const char* const kHeadings[] = {"Device Name", "IP Address", "Subnet Mask",
                                 "Gateway IP",  "MAC",        "Version"};

TEST(ColumnWidths, FollowTheFontButNeverShrinkBelowTheBuiltInWidths) {
  const struct {
    const char* font;
    Measure measure;
    int widths[6];
  } cases[] = {
      // A small font: every built-in width holds its texts.
      {"5 px", Font(5), {120, 120, 120, 120, 130, 95}},
      // Name 16 * 7 + 26, MAC 17 * 7 + 14; the rest fit.
      {"7 px", Font(7), {138, 120, 120, 120, 133, 95}},
      // Name 16 * 9 + 26, addresses 15 * 9 + 14, MAC 17 * 9 + 14.
      {"9 px", Font(9), {170, 149, 149, 149, 167, 95}},
      // One wide digit makes every address wider: 12 * 12 + 3 * 4 + 14 for IP, the MAC's hex
      // digits too (12 * 12 + 5 * 4 + 14), the version's 4 * 12 + 4 + 14.
      {"wide 0", Font(4, {{'0', 12}}), {120, 170, 170, 170, 178, 95}},
      // A wide hex letter widens only what has hex digits.
      {"wide D", Font(4, {{'D', 20}}), {120, 120, 120, 120, 274, 98}},
  };
  for (const auto& c : cases) {
    for (int column = 0; column < 6; ++column)
      EXPECT_EQ(FittedColumnWidth(column, kBuiltIn[column], kHeadings[column], c.measure),
                c.widths[column])
          << c.font << ", column " << column;
  }
}

TEST(ColumnWidths, AHeadingWiderThanItsTextsWidensItsColumn) {
  // Letters of 12 px, digits of 4: "Subnet Mask" needs 11 * 12 + 28 for its margins and the
  // sort arrow, its addresses only 15 * 4 + 14.
  std::map<char, int> narrow{{'.', 4}};
  for (char d = '0'; d <= '9'; ++d) narrow[d] = 4;
  EXPECT_EQ(FittedColumnWidth(2, 120, "Subnet Mask", Font(12, narrow)), 160);
  // A column the list does not know keeps its width but for its heading.
  EXPECT_EQ(FittedColumnWidth(9, 50, "", Font(30)), 50);
  EXPECT_EQ(FittedColumnWidth(9, 50, "Extra", Font(10)), 78);
}

}  // namespace
