// View > Keep Watching: a discovery every 10 seconds that keeps the list; a row whose device went
// quiet stays, greyed, with when it was last seen in its tooltip; a row that came since is
// marked until selected; the profile remembers it only when the user turns it on. Off, the
// list behaves as it always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/RecordingDC.h"
#include "res/ResourceIds.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

constexpr char kKey[] = "Settings/KeepWatching";

Device Dev(const char* name, BYTE last) {
  Device d;
  d.name = name;
  d.ip[3] = last;
  d.mac[5] = last;
  return d;
}

class KeepWatching : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    ASSERT_TRUE(StartView());
    // Text black on white, so that a greyed text shows.
    view->SendMessage(LVM_SETTEXTCOLOR, 0, RGB(0, 0, 0));
  }
  int RowOf(const std::string& name) const {
    for (int row = 0; row < RowCount(); ++row)
      if (Text(row, 0) == name) return row;
    return -1;
  }
  const CDeviceRecord* Record(const std::string& name) const {
    return view->RowDevice(RowOf(name));
  }
  bool IsNew(const std::string& name) const {
    return view->Watched() != nullptr && view->Watched()->IsNew(Record(name));
  }
  std::string Tip(const std::string& name) const {
    char text[INFOTIPSIZE] = {};
    LVINFOTIPQUERY query;
    query.iItem = RowOf(name);
    query.pszText = text;
    query.cchTextMax = static_cast<int>(sizeof text);
    view->SendMessage(LVM_QUERYINFOTIP, 0, reinterpret_cast<LPARAM>(&query));
    return text;
  }
  bool Watching() const {
    return clock.IsRunning(view->m_hWnd, CTarvexView::TIMER_WATCH) && view->Watched() != nullptr;
  }
  // The colour of each text drawn, and of each row's mask cell, by row name.
  void Paint(std::map<std::string, COLORREF>& text, std::map<std::string, COLORREF>& back) {
    RecordingDC dc;
    view->SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<CDC*>(&dc)), 0);
    for (const RecordingDC::Record& r : dc.Of(RecordingDC::Kind::DrawText))
      text[r.text] = r.textColor;
    for (int row = 0; row < RowCount(); ++row) {
      RECT cell{};
      List().GetSubItemRect(row, 2, LVIR_BOUNDS, &cell);  // not the sort column
      for (const RecordingDC::Record& r : dc.Of(RecordingDC::Kind::FillSolidRect))
        if (r.rect.top == cell.top && r.rect.left == cell.left) back[Text(row, 0)] = r.color;
    }
  }
};

TEST_F(KeepWatching, OffTheListBehavesAsAlways) {
  EXPECT_EQ(view->Watched(), nullptr);
  EXPECT_FALSE(clock.IsRunning(view->m_hWnd, CTarvexView::TIMER_WATCH));
  Receive(Dev("A", 1));
  clock.Advance(60000);
  EXPECT_EQ(Tip("A"), "") << "no row goes quiet";
  Command(ID_REFRESH);
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(profile.writes, 0) << "the profile is not written";
  EXPECT_TRUE(modal.Prompts().empty());
}

TEST_F(KeepWatching, KeepsTheListGreysQuietRowsAndMarksNewOnesUntilSelected) {
  Receive(Dev("A", 1));
  Receive(Dev("B", 2));
  Command(ID_VIEW_KEEP_WATCHING);
  ASSERT_TRUE(Watching());
  EXPECT_EQ(profile.values[kKey], std::vector<std::uint8_t>{1}) << "remembered: the user asked";
  EXPECT_EQ(profile.writes, 1);

  // Each 10 seconds one request, and the list stays; A answers, B has gone quiet, C came.
  network.ClearSent();
  clock.Advance(10000);
  EXPECT_EQ(network.Sent().size(), 1u);
  EXPECT_EQ(RowCount(), 2);
  Receive(Dev("A", 1));
  Receive(Dev("C", 3));
  EXPECT_EQ(RowCount(), 3);
  EXPECT_TRUE(IsNew("C"));
  EXPECT_FALSE(IsNew("A"));
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 3");
  clock.Advance(10000);
  Receive(Dev("A", 1));
  Receive(Dev("C", 3));
  EXPECT_EQ(Tip("B"), "") << "20 seconds without a reply is not quiet yet";
  clock.Advance(10000);
  EXPECT_EQ(network.Sent().size(), 3u);

  const std::string when = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d";
  EXPECT_TRUE(std::regex_match(Tip("B"), std::regex("Quiet: last seen " + when + "\\.")))
      << Tip("B");
  EXPECT_TRUE(std::regex_match(Tip("C"), std::regex("New: first heard " + when + "\\.")))
      << Tip("C");
  EXPECT_EQ(Tip("A"), "");
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 2") << "the quiet row is not online";
  std::map<std::string, COLORREF> text;
  std::map<std::string, COLORREF> back;
  Paint(text, back);
  EXPECT_EQ(text["A"], RGB(0, 0, 0));
  EXPECT_EQ(text["B"], RGB(115, 115, 115)) << "greyed as far as 4.5:1 lets it";
  EXPECT_EQ(text["10.0.0.2"], RGB(115, 115, 115));
  EXPECT_EQ(back["C"], RGB(202, 231, 208)) << "marked: a quarter green";
  EXPECT_EQ(back["A"], RGB(255, 255, 255));

  // Selected, it is no longer new; heard again, it is no longer quiet.
  Select(RowOf("C"));
  EXPECT_FALSE(IsNew("C"));
  EXPECT_EQ(Tip("C"), "");
  Receive(Dev("B", 2));
  EXPECT_EQ(Tip("B"), "");
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 3");

  // A Refresh empties the list as always; its rows are the new starting point.
  Command(ID_REFRESH);
  Receive(Dev("D", 4));
  EXPECT_FALSE(IsNew("D"));
  EXPECT_TRUE(Watching());

  // Off: forgotten by the profile, no more discoveries, no marks.
  Command(ID_VIEW_KEEP_WATCHING);
  EXPECT_FALSE(Watching());
  EXPECT_EQ(profile.values.count(kKey), 0u);
  EXPECT_EQ(profile.writes, 2);
  network.ClearSent();
  clock.Advance(60000);
  EXPECT_TRUE(network.Sent().empty()) << "the discovery window had closed; nothing more is sent";
  EXPECT_TRUE(modal.Prompts().empty());
}

TEST_F(KeepWatching, SelectingEveryRowUnmarksThemAll) {
  Command(ID_VIEW_KEEP_WATCHING);
  clock.Advance(10000);
  // Read together, their rows are inserted together: each is marked all the same.
  network.Inject(4000, Dev("A", 1).Reply());
  network.Inject(4000, Dev("B", 2).Reply());
  network.Deliver();
  ASSERT_EQ(RowCount(), 2);
  ASSERT_TRUE(IsNew("A") && IsNew("B"));
  Select(-1);
  EXPECT_FALSE(IsNew("A") || IsNew("B"));
}

TEST_F(KeepWatching, ARowThatGoesIsForgotten) {
  Receive(Dev("A", 1));
  Receive(Dev("B", 2));
  Command(ID_VIEW_KEEP_WATCHING);
  ASSERT_EQ(view->Watched()->Count(), 2u);
  ASSERT_TRUE(List().DeleteItem(RowOf("B")));
  EXPECT_EQ(view->Watched()->Count(), 1u);
  Command(ID_REFRESH);
  EXPECT_EQ(view->Watched()->Count(), 0u);
}

TEST_F(KeepWatching, APortTakenInBetweenIsToldOnceAndStopsTheWatch) {
  Command(ID_VIEW_KEEP_WATCHING);
  clock.Advance(10000);  // the first discovery's window has closed its socket
  network.SetPortTaken(4000);
  modal.AnswerMessageBox();
  clock.Advance(60000);
  ASSERT_EQ(modal.Prompts().size(), 1u);
  EXPECT_EQ(modal.Prompts()[0].text, "Socket port '4000' Open fail ！");
  EXPECT_FALSE(Watching());
  EXPECT_EQ(profile.values[kKey], std::vector<std::uint8_t>{1});
}

TEST_F(KeepWatching, ADeviceWhoseReplyChangedIsOneRowThatCommandsReach) {
  Receive(Dev("A", 1));
  Receive(Dev("B", 2));
  Command(ID_VIEW_KEEP_WATCHING);
  clock.Advance(10000);
  Device moved = Dev("A", 1);
  moved.ip[3] = 50;  // another program gave it another address
  Receive(moved);
  Receive(Dev("B", 2));
  ASSERT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(Text(RowOf("A"), 1), "10.0.0.50") << "its reply of today replaces the old row";
  EXPECT_FALSE(IsNew("A")) << "the same device, not a new one";
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 2");
  clock.Advance(40000);
  EXPECT_EQ(RowCount(), 2) << "no old row left to go quiet";

  // A command on it is not refused as one that cannot be told apart.
  Receive(moved);
  Select(RowOf("A"));
  Command(ID_SOFT_RESET);
  for (const auto& prompt : modal.Prompts())
    EXPECT_EQ(prompt.text.find("cannot be told apart"), std::string::npos) << prompt.text;
}

// The old reply and the new one in the same read: the row is replaced, and the old reply's
// repeat counts no row that is not there.
TEST_F(KeepWatching, AReplacedRowsRepeatInTheSameReadCountsNothing) {
  Receive(Dev("A", 1));
  Command(ID_VIEW_KEEP_WATCHING);
  clock.Advance(10000);
  Device moved = Dev("A", 1);
  moved.ip[3] = 50;
  network.Inject(4000, Dev("A", 1).Reply());
  network.Inject(4000, moved.Reply());
  network.Deliver();
  EXPECT_EQ(view->Watched()->Count(), static_cast<std::size_t>(RowCount()));
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : " + std::to_string(RowCount()));
}

TEST_F(KeepWatching, DevicesThatShareAMacKeepTheirRowsAndAQuietOneStandsInNoWay) {
  Command(ID_VIEW_KEEP_WATCHING);
  clock.Advance(10000);
  // Fresh from the factory: two devices with one MAC address answer in the same round.
  Device clone = Dev("Clone", 1);
  clone.ip[3] = 9;
  Receive(Dev("A", 1));
  Receive(clone);
  EXPECT_EQ(RowCount(), 2);
  clock.Advance(10000);
  Receive(clone);
  Receive(Dev("A", 1));
  EXPECT_EQ(RowCount(), 2);

  // While both answer, a command that names A by its MAC address would reach both: refused.
  Select(RowOf("A"));
  modal.AnswerMessageBox();
  Command(ID_SOFT_RESET);
  ASSERT_EQ(modal.Prompts().size(), 1u);
  EXPECT_NE(modal.Prompts()[0].text.find("cannot be told apart"), std::string::npos);

  // The clone went quiet: its row stays, greyed, but it takes no part in the check.
  for (int round = 0; round < 4; ++round) {
    clock.Advance(10000);
    Receive(Dev("A", 1));
  }
  ASSERT_NE(Tip("Clone"), "");
  Select(RowOf("A"));
  Command(ID_SOFT_RESET);
  ASSERT_GE(modal.Prompts().size(), 2u);
  EXPECT_EQ(modal.Prompts()[1].text.find("cannot be told apart"), std::string::npos)
      << modal.Prompts()[1].text;
}

TEST_F(KeepWatching, ADuplicateAddressHintGoesWhenItsTwinGoesQuiet) {
  Device twin = Dev("Twin", 7);
  twin.ip[3] = 1;  // A's address, its own MAC
  Receive(Dev("A", 1));
  Receive(twin);
  Command(ID_VIEW_KEEP_WATCHING);
  auto codes = [this](const std::string& name) {
    std::string joined;
    for (const char* code : view->HintCodes(RowOf(name))) joined += std::string(code) + " ";
    return joined;
  };
  ASSERT_EQ(codes("A"), "duplicate-ip ");
  for (int round = 0; round < 4; ++round) {
    clock.Advance(10000);
    Receive(Dev("A", 1));
  }
  EXPECT_EQ(codes("A"), "") << "its twin has gone quiet";
  EXPECT_EQ(view->HintText(RowOf("A")), "");
  EXPECT_EQ(codes("Twin"), "duplicate-ip ") << "a quiet row's address is taken by one heard";
  Receive(twin);
  EXPECT_EQ(codes("A"), "duplicate-ip ") << "heard again, it counts again";
}

TEST_F(KeepWatching, RepliesWithEverNewMacAddressesDoNotGrowTheListWithoutEnd) {
  Command(ID_VIEW_KEEP_WATCHING);
  const std::size_t wave = WatchedRows::MAX_QUIET_ROWS / 2 + 100;
  std::uint32_t serial = 0;
  for (int w = 0; w < 4; ++w) {
    clock.Advance(10000);
    for (std::size_t k = 0; k < wave; ++k, ++serial) {
      Device d = Dev("Forged", 1);
      std::memcpy(d.mac + 2, &serial, 4);
      d.ip[2] = static_cast<BYTE>(serial >> 8);
      d.ip[3] = static_cast<BYTE>(serial);
      network.Inject(4000, d.Reply());
    }
    network.Deliver();
    clock.Advance(40000);  // quiet, every one of them
  }
  clock.Advance(10000);
  EXPECT_LE(static_cast<std::size_t>(RowCount()), WatchedRows::MAX_QUIET_ROWS);
  EXPECT_LE(view->Watched()->Count(), WatchedRows::MAX_QUIET_ROWS);
  EXPECT_LE(view->RecordCount(), WatchedRows::MAX_QUIET_ROWS) << "the records of rows gone go";
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 0");
}

double Luminance(COLORREF c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) +
         0.0722 * linear(GetBValue(c));
}

double Ratio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Quiet rows are greyed, and a hint's colour is greyed with them: on a light and on a dark
// palette every text still reads at 4.5:1 at least, and a quiet row is still told from one
// that answers.
TEST_F(KeepWatching, QuietRowsWithAndWithoutHintsStayReadableOnLightAndDark) {
  const struct {
    const char* palette;
    COLORREF text;
    COLORREF back;
  } palettes[] = {{"light", RGB(0, 0, 0), RGB(255, 255, 255)},
                  {"dark", RGB(0xE6, 0xE6, 0xE6), RGB(0x23, 0x23, 0x23)}};
  Device linkLocal = Dev("Lonely", 9);  // no DHCP server: the link-local hint
  linkLocal.ip[0] = 169;
  linkLocal.ip[1] = 254;
  Receive(Dev("A", 1));
  Receive(Dev("B", 2));
  Receive(linkLocal);
  Command(ID_VIEW_KEEP_WATCHING);
  for (int round = 0; round < 4; ++round) {
    clock.Advance(10000);
    Receive(Dev("A", 1));
  }
  ASSERT_NE(view->HintCodes(RowOf("Lonely")).size(), 0u);
  for (const auto& p : palettes) {
    SCOPED_TRACE(p.palette);
    view->SendMessage(LVM_SETTEXTCOLOR, 0, p.text);
    view->SendMessage(LVM_SETBKCOLOR, 0, p.back);
    view->SendMessage(LVM_SETTEXTBKCOLOR, 0, p.back);
    std::map<std::string, COLORREF> text;
    std::map<std::string, COLORREF> back;
    Paint(text, back);
    for (const char* name : {"A", "B", "Lonely"}) EXPECT_GE(Ratio(text[name], p.back), 4.5) << name;
    EXPECT_LT(Ratio(text["B"], p.back), Ratio(text["A"], p.back)) << "greyed";
  }
}

class KeepWatchingRemembered : public ViewFixture {};

TEST_F(KeepWatchingRemembered, ComesBackOnWithoutWritingTheProfile) {
  profile.values[kKey] = {1};
  ASSERT_TRUE(StartView());
  EXPECT_NE(view->Watched(), nullptr);
  EXPECT_TRUE(clock.IsRunning(view->m_hWnd, CTarvexView::TIMER_WATCH));
  EXPECT_EQ(profile.writes, 0);
}

TEST_F(KeepWatchingRemembered, AnotherValueLeavesItOff) {
  profile.values[kKey] = {2};
  ASSERT_TRUE(StartView());
  EXPECT_EQ(view->Watched(), nullptr);
}

TEST_F(KeepWatchingRemembered, AProfileThatCannotRememberItIsToldAndItWorksAllTheSame) {
  ASSERT_TRUE(StartView());
  profile.writeError = EACCES;
  modal.AnswerMessageBox();
  Command(ID_VIEW_KEEP_WATCHING);
  EXPECT_NE(view->Watched(), nullptr);
  ASSERT_EQ(modal.Prompts().size(), 1u);
  EXPECT_EQ(modal.Prompts()[0].text,
            "Keep Watching could not be remembered in the profile "
            "/home/u/.config/Lanorix/Lanorix.ini: Permission denied.");
}

}  // namespace
}  // namespace viewtest
