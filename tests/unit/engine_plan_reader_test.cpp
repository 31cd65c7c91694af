// A plan's CSV as people and spreadsheets write it: read into entries, or every bad line
// refused with its number; written back so that it reads the same; a password never repeated.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/PlanReader.h"
#include "engine/PlanWriter.h"
#include "protocol/AddressText.h"
#include "protocol/Subnet.h"

namespace {

// One entry as text: "mac ip/mask/gateway new_mac name [restore] [pw]", "-" for a value left.
std::string Shown(const PlanEntry& e) {
  // Shows an optional address as dotted text, or "-" when the cell left it out.
  auto address = [](const std::optional<std::uint32_t>& v) {
    return v ? AddressText(*v) : std::string("-");
  };
  // The MAC is written in dashed form whatever the CSV used (001a2b3c4d01 shows as
  // 00-1A-2B-3C-4D-01); the name comes last, so an empty name leaves a trailing space in the
  // expected strings.
  std::string text = MACAddressText(e.mac.data()) + " " + address(e.ip) + "/" + address(e.mask) +
                     "/" + address(e.gateway) + " " +
                     (e.newMac ? MACAddressText(e.newMac->data()) : std::string("-")) + " " +
                     e.name;
  if (e.restore) text += " restore";
  // Only the password's length is shown, so no expected string holds a password; " pw 1" shows as
  // pw[5] because its blanks are kept.
  if (e.password) text += " pw[" + std::to_string(e.password->size()) + "]";
  return text;
}

struct GoodCase {
  const char* name;
  std::string csv;
  std::vector<std::string> entries;
};

void PrintTo(const GoodCase& c, std::ostream* os) {
  *os << c.name;
}

// Header names match in any order and case; a short line leaves its missing cells empty; a byte
// order mark, blank lines, blank-only lines and a row of empty cells give no entry.
const GoodCase kGood[] = {
    {"HeaderOnly", "mac,ip\n", {}},
    {"AllColumnsAnyOrderAndCase",
     "Name,IP,MAC,Mask,Gateway,New_MAC,Restore\r\n"
     "Lab-1,10.0.0.10,00-1a-2b-3c-4d-01,255.255.255.0,10.0.0.1,00:1A:2B:3C:4D:99,yes\r\n",
     {"00-1A-2B-3C-4D-01 10.0.0.10/255.255.255.0/10.0.0.1 00-1A-2B-3C-4D-99 Lab-1 restore"}},
    {"EmptyCellsLeaveValuesAndShortLinesAreEmpty",
     "mac,ip,mask,gateway\n001A2B3C4D01,,255.255.0.0\n001A2B3C4D02\n",
     {"00-1A-2B-3C-4D-01 -/255.255.0.0/- - ", "00-1A-2B-3C-4D-02 -/-/- - "}},
    {"ByteOrderMarkBlankLinesAndEmptyRows",
     "\xEF\xBB\xBFmac,ip\n\n00-1A-2B-3C-4D-01,10.0.0.10\n,\n  \n",
     {"00-1A-2B-3C-4D-01 10.0.0.10/-/- - "}},
    {"QuotedNameWithCommaQuoteAndLineBreak",
     "mac,name,ip\n00-1A-2B-3C-4D-01,\"Hall \"\"A\"\",\nWest\",10.0.0.10\n",
     {"00-1A-2B-3C-4D-01 10.0.0.10/-/- - Hall \"A\",\nWest"}},
    {"BlanksAroundCells",
     "mac , ip\n 00-1A-2B-3C-4D-01 ,\t10.0.0.10 \n",
     {"00-1A-2B-3C-4D-01 10.0.0.10/-/- - "}},
    {"PasswordKeptAsWrittenBlanksIncluded",
     "mac,password\n00-1A-2B-3C-4D-01, pw 1\n",
     {"00-1A-2B-3C-4D-01 -/-/- -  pw[5]"}},
    {"OneAddressRestoredOnSeveralLines",
     "mac,ip,restore\n00-1A-2B-3C-4D-01,192.168.1.254,yes\n00-1A-2B-3C-4D-02,192.168.1.254,YES\n",
     {"00-1A-2B-3C-4D-01 192.168.1.254/-/- -  restore",
      "00-1A-2B-3C-4D-02 192.168.1.254/-/- -  restore"}},
};

class PlanReads : public ::testing::TestWithParam<GoodCase> {};

TEST_P(PlanReads, IntoItsEntries) {
  const PlanText plan = ReadPlan(GetParam().csv);
  // errors.front() is only evaluated when the plan is not Ok.
  ASSERT_TRUE(plan.Ok()) << plan.errors.front();
  std::vector<std::string> shown;
  for (const PlanEntry& e : plan.entries) shown.push_back(Shown(e));
  EXPECT_EQ(shown, GetParam().entries);
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cases, PlanReads, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::string csv;
  std::vector<std::string> errors;  // each error starts so, in this order
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

// The reader keeps going after a bad line, so each bad line gives its own error, in line order.
// The same address on two lines is refused unless both lines say restore. An unclosed quote is
// reported at the line where it opened, line breaks inside quotes still count as lines, and a
// control character is not copied into the message.
const BadCase kBad[] = {
    {"Empty", "", {"line 1: no header"}},
    {"NoMacColumn", "ip,mask\n", {"line 1: the header has no mac column"}},
    {"UnknownAndRepeatedColumns",
     "mac,adress,mac\n",
     {"line 1: unknown column \"adress\"", "line 1: the column mac is there twice"}},
    {"EveryBadLineIsTold",
     "mac,ip,mask,gateway,new_mac,restore\n"
     "00-1A-2B-3C-4D-01,10.0.0.300\n"
     "00-1A-2B-3C-4D-0G\n"
     "00-1A-2B-3C-4D-03,,255.255.255.0,10.0.0.01\n"
     "00-1A-2B-3C-4D-04,,,,00-1A\n"
     "00-1A-2B-3C-4D-05,,,,,maybe\n"
     ",10.0.0.7\n"
     "00-1A-2B-3C-4D-08,10.0.0.8,,,,,extra\n",
     {"line 2: ip: \"10.0.0.300\"", "line 3: mac: \"00-1A-2B-3C-4D-0G\"",
      "line 4: gateway: \"10.0.0.01\"", "line 5: new_mac: \"00-1A\"", "line 6: restore: \"maybe\"",
      "line 7: no mac", "line 8: 7 cells, the header has 6"}},
    {"OneDeviceTwice",
     "mac,ip\n00-1A-2B-3C-4D-01,10.0.0.10\n001a2b3c4d01,10.0.0.11\n",
     {"line 3: 00-1A-2B-3C-4D-01 is on line 2 too"}},
    {"OneAddressTwice",
     "mac,ip\n00-1A-2B-3C-4D-01,10.0.0.10\n00-1A-2B-3C-4D-02,10.0.0.10\n",
     {"line 3: the address 10.0.0.10 is given on line 2 too"}},
    {"OneAddressTwiceRestoredOnOneLineOnly",
     "mac,ip,restore\n00-1A-2B-3C-4D-01,10.0.0.10,yes\n00-1A-2B-3C-4D-02,10.0.0.10,no\n",
     {"line 3: the address 10.0.0.10 is given on line 2 too"}},
    {"OneNewMacTwice",
     "mac,new_mac\n00-1A-2B-3C-4D-01,02-00-00-00-00-09\n00-1A-2B-3C-4D-02,02-00-00-00-00-09\n",
     {"line 3: the new MAC address 02-00-00-00-00-09 is given on line 2 too"}},
    {"QuoteNeverClosedCountsFromItsLine",
     "mac,name\n00-1A-2B-3C-4D-01,ok\n00-1A-2B-3C-4D-02,\"open\nstill\n",
     {"line 3: a quoted cell that is never closed"}},
    {"QuoteInsideAnUnquotedCellAndTextAfterAClosingOne",
     "mac,name\n00-1A-2B-3C-4D-01,a\"b\n00-1A-2B-3C-4D-02,\"a\"b\n00-1A-2B-3C-4D-03,c\n",
     {"line 2: a quote inside a cell", "line 3: text after the closing quote"}},
    {"LineNumbersCountLineBreaksInsideQuotes",
     "mac,name\n00-1A-2B-3C-4D-01,\"two\nlines\"\n00-1A-2B-3C-4D-0X,x\n",
     {"line 4: mac:"}},
    {"ControlCharactersAreNotRepeated", "mac\n\x1b[2J\n", {"line 2: mac: \"\xEF\xBF\xBD[2J\""}},
};

class PlanRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlanRefuses, EveryBadLineWithItsNumber) {
  const PlanText plan = ReadPlan(GetParam().csv);
  // The number of errors must match exactly; on failure the message shows the first error, or "no
  // error".
  ASSERT_EQ(plan.errors.size(), GetParam().errors.size())
      << (plan.errors.empty() ? std::string("no error") : plan.errors.front());
  for (std::size_t k = 0; k < plan.errors.size(); ++k)
    EXPECT_EQ(plan.errors[k].rfind(GetParam().errors[k], 0), 0u) << plan.errors[k];
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanRefuses, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanPasswords, AreNeverRepeatedAndLongOnesAreRefused) {
  // "Secret!!9" is 9 bytes, one over the limit.
  const PlanText plan = ReadPlan("mac,password\n00-1A-2B-3C-4D-01,Secret!!9\n");
  ASSERT_EQ(plan.errors.size(), 1u);
  // The message gives only the limit, never the password.
  EXPECT_EQ(plan.errors[0], "line 2: password: longer than 8 bytes");
  // The password column is recorded even though the plan has an error.
  EXPECT_TRUE(plan.hasPasswordColumn);
}

TEST(PlanPasswords, AShiftedLineNeverShowsItsPasswordInAMessage) {
  // A cell too few or too many moves the password into a column that is checked and quoted.
  const char* const plans[] = {
      "mac,ip,password\n00-1A-2B-3C-4D-01,Se7ret!k\n",
      "mac,ip,mask,password\n00-1A-2B-3C-4D-01,10.0.0.5,Se7ret!k\n",
      "mac,new_mac,password\n00-1A-2B-3C-4D-01,Se7ret!k,\n",
      "mac,restore,password\n00-1A-2B-3C-4D-01,Se7ret!k\n",
      "password,mac\nSe7ret!k\n",
      // The header forgotten: the first device line stands where it belongs.
      "00-1A-2B-3C-4D-01,10.0.0.5,Se7ret!k\n",
  };
  // Each shifted variant must fail, and none of its errors may contain any part of the password.
  for (const char* csv : plans) {
    const PlanText plan = ReadPlan(csv);
    ASSERT_FALSE(plan.Ok()) << csv;
    for (const std::string& error : plan.errors)
      EXPECT_EQ(error.find("Se7ret"), std::string::npos) << error;
  }
  // When the plan has a password column, a bad cell is described without its content.
  EXPECT_EQ(ReadPlan("mac,ip,password\n00-1A-2B-3C-4D-01,Se7ret!k\n").errors.front(),
            "line 2: ip: the cell (not shown: the plan has passwords) is not an IPv4 address "
            "(four numbers 0 to 255, like 10.0.0.5)");
}

TEST(PlanWriter, WritesWhatReadsBackTheSameAndNoPassword) {
  const PlanText plan = ReadPlan(
      "mac,ip,mask,gateway,new_mac,name,restore,password\n"
      "00-1A-2B-3C-4D-01,10.0.0.10,255.255.255.0,10.0.0.1,,\"Hall, \"\"A\"\"\",,s3cr3t\n"
      "00-1A-2B-3C-4D-02,,,,02-00-00-00-00-02,B,yes,\n");
  ASSERT_TRUE(plan.Ok());
  // WritePlan leaves out the password column and ends lines with CRLF. It quotes a name that holds
  // a comma by doubling its quotes, and writes restore as empty or "yes".
  const std::string text = WritePlan(plan.entries);
  EXPECT_EQ(text,
            "mac,ip,mask,gateway,new_mac,name,restore\r\n"
            "00-1A-2B-3C-4D-01,10.0.0.10,255.255.255.0,10.0.0.1,,\"Hall, \"\"A\"\"\",\r\n"
            "00-1A-2B-3C-4D-02,,,,02-00-00-00-00-02,B,yes\r\n");
  // Reading the written text back must give the same entries.
  const PlanText again = ReadPlan(text);
  ASSERT_TRUE(again.Ok());
  ASSERT_EQ(again.entries.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    PlanEntry withoutPassword = plan.entries[k];
    // The original's password is cleared before comparing, since the written plan never holds one.
    withoutPassword.password.reset();
    EXPECT_EQ(Shown(again.entries[k]), Shown(withoutPassword));
  }
  // A plan of addresses only has the columns people expect first.
  EXPECT_EQ(WritePlan({}), "mac,ip,mask,gateway,name\r\n");
}

}  // namespace
