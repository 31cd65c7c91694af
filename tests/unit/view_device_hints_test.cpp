// Hints before a change: which devices are outside the network of the interface that heard
// them, share an address, or took a link-local address; the sentences that explain them; and
// how the device list marks its rows and answers for their tooltips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/DeviceHints.h"
#include "platform/testing/RecordingDC.h"
#include "protocol/Subnet.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "view_fixture.h"

namespace {

using Origin = DeviceOrigins::Origin;
using Codes = std::vector<std::string>;

Origin MakeOrigin(const char* name, std::vector<std::pair<std::uint32_t, int>> networks,
                  bool loopback = false) {
  Origin o;
  o.index = 7;
  o.name = name;
  o.loopback = loopback;
  if (!networks.empty()) {
    o.address = networks.front().first;
    o.prefixLength = networks.front().second;
  }
  o.networks = std::move(networks);
  return o;
}

constexpr std::uint32_t Ip(unsigned a, unsigned b, unsigned c, unsigned d) {
  return (a << 24) | (b << 16) | (c << 8) | d;
}

Codes CodesOf(unsigned hints) {
  Codes out;
  for (const char* code : DeviceHintCodes(hints)) out.emplace_back(code);
  return out;
}

TEST(Subnet, PrefixesNetworksAndTheirTexts) {
  const struct {
    int prefix;
    std::uint32_t mask;
  } masks[] = {{0, 0u},           {1, 0x80000000u},  {8, 0xFF000000u}, {24, 0xFFFFFF00u},
               {31, 0xFFFFFFFEu}, {32, 0xFFFFFFFFu}, {-3, 0u},         {40, 0xFFFFFFFFu}};
  for (const auto& m : masks) EXPECT_EQ(PrefixMask(m.prefix), m.mask) << m.prefix;
  EXPECT_EQ(AddressPrefixText(Ip(10, 77, 2, 1), 24), "10.77.2.1/24");
  EXPECT_EQ(NetworkText(Ip(10, 77, 2, 1), 24), "10.77.2.0/24");
  EXPECT_EQ(NetworkText(Ip(255, 255, 255, 255), 0), "0.0.0.0/0");
  EXPECT_EQ(AddressText(Ip(255, 255, 255, 255)), "255.255.255.255");
  EXPECT_TRUE(IsLinkLocal(Ip(169, 254, 0, 0)));
  EXPECT_TRUE(IsLinkLocal(Ip(169, 254, 255, 255)));
  EXPECT_FALSE(IsLinkLocal(Ip(169, 253, 255, 255)));
  EXPECT_FALSE(IsLinkLocal(Ip(169, 255, 0, 1)));
}

TEST(DeviceHints, FromTheAddressWhereItWasHeardAndTheRowsThatShareIt) {
  const Origin eth0 = MakeOrigin("eth0", {{Ip(10, 77, 2, 1), 24}});
  const Origin eth1 = MakeOrigin("eth1", {{Ip(10, 77, 1, 1), 24}, {Ip(192, 168, 5, 1), 24}});
  const Origin vpn = MakeOrigin("tun0", {{Ip(10, 8, 0, 5), 32}});
  const Origin any = MakeOrigin("wide", {{Ip(10, 0, 0, 1), 0}});
  const Origin linkLocal = MakeOrigin("eth2", {{Ip(169, 254, 1, 1), 16}});
  const Origin lo = MakeOrigin("lo", {{Ip(127, 0, 0, 1), 8}}, true);
  const Origin gone = MakeOrigin("", {});
  const struct {
    const char* what;
    std::uint32_t ip;
    std::vector<const Origin*> heardBy;
    std::uint32_t rows;
    Codes codes;
  } cases[] = {
      {"inside", Ip(10, 77, 2, 10), {&eth0}, 1, {}},
      {"network and broadcast addresses are inside", Ip(10, 77, 2, 255), {&eth0}, 1, {}},
      {"factory address elsewhere", Ip(192, 168, 1, 10), {&eth0}, 1, {"outside-subnet"}},
      {"no address at all", Ip(0, 0, 0, 0), {&eth0}, 1, {"outside-subnet"}},
      {"shared address", Ip(10, 77, 2, 10), {&eth0}, 2, {"duplicate-ip"}},
      {"within the second network of the interface", Ip(192, 168, 5, 20), {&eth1}, 1, {}},
      {"within the network of either interface", Ip(10, 77, 1, 5), {&eth0, &eth1}, 1, {}},
      {"outside both", Ip(172, 16, 0, 1), {&eth0, &eth1}, 1, {"outside-subnet"}},
      {"a /32 holds only itself", Ip(10, 8, 0, 6), {&vpn}, 1, {"outside-subnet"}},
      {"a /32 holds itself", Ip(10, 8, 0, 5), {&vpn}, 1, {}},
      {"a /0 holds everything", Ip(203, 0, 113, 9), {&any}, 1, {}},
      {"link-local elsewhere", Ip(169, 254, 7, 9), {&eth0}, 1, {"outside-subnet", "link-local"}},
      {"all three",
       Ip(169, 254, 7, 9),
       {&eth0},
       3,
       {"outside-subnet", "duplicate-ip", "link-local"}},
      {"link-local among its own", Ip(169, 254, 7, 9), {&linkLocal}, 1, {"link-local"}},
      {"loopback says nothing of networks", Ip(192, 168, 1, 10), {&lo}, 1, {}},
      {"loopback and a real interface", Ip(192, 168, 1, 10), {&lo, &eth0}, 1, {"outside-subnet"}},
      {"interface no longer listed", Ip(192, 168, 1, 10), {&gone}, 1, {}},
      {"not known where", Ip(192, 168, 1, 10), {}, 1, {}},
      {"not known where, shared", Ip(192, 168, 1, 10), {}, 2, {"duplicate-ip"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CodesOf(DeviceHints(c.ip, c.heardBy, c.rows)), c.codes) << c.what;
}

TEST(DeviceHints, SentencesNameTheAddressNetworkAndInterface) {
  RegisterStringTable();
  const Origin lo = MakeOrigin("lo", {{Ip(127, 0, 0, 1), 8}}, true);
  const Origin h2 = MakeOrigin("h2", {{Ip(10, 77, 2, 1), 24}});
  EXPECT_EQ(DeviceHintText(HINT_OUTSIDE_SUBNET, Ip(192, 168, 1, 10), {&lo, &h2}),
            "Outside the network: 192.168.1.10 is not in 10.77.2.0/24, the network of interface "
            "h2 (10.77.2.1/24) that found it; its web page and services cannot be reached until "
            "its address is changed.");
  EXPECT_EQ(DeviceHintText(HINT_DUPLICATE_IP | HINT_LINK_LOCAL, Ip(169, 254, 3, 4), {&h2}),
            "Duplicate address: another device in the list has 169.254.3.4 too.\n"
            "Link-local address: 169.254.3.4 is in 169.254.0.0/16, so the device found no DHCP "
            "server.");
  EXPECT_EQ(DeviceHintText(0, Ip(10, 77, 2, 9), {&h2}), "");
}

TEST(DeviceHints, PlaceholdersAreFilledOnceAndNothingElseIsAFormat) {
  EXPECT_EQ(FillPlaceholders("%1 and %2", {"a%2", "b"}), "a%2 and b");
  EXPECT_EQ(FillPlaceholders("%3 %d %s %%1 100%", {"x"}), "%3 %d %s %x 100%");
  EXPECT_EQ(FillPlaceholders("", {}), "");
}

// The device list with two interfaces of this computer on one network (eth0, eth1) and one on
// another (eth2).
class ListedDevices : public viewtest::ViewFixture {
 protected:
  static constexpr int kEth0 = 2;
  static constexpr int kEth1 = 3;
  static constexpr int kEth2 = 4;

  void SetUp() override {
    ViewFixture::SetUp();
    network.SetInterfaces({Interface(kEth0, "eth0", Ip(10, 77, 1, 1), 24),
                           Interface(kEth1, "eth1", Ip(10, 77, 1, 2), 24),
                           Interface(kEth2, "eth2", Ip(10, 77, 2, 1), 24)});
    ASSERT_TRUE(StartView());
  }
  static NetworkInterface Interface(int index, const char* name, std::uint32_t address,
                                    int prefix) {
    NetworkInterface i;
    i.index = index;
    i.name = name;
    i.address = address;
    i.prefixLength = prefix;
    i.up = true;
    i.broadcast = true;
    return i;
  }
  static viewtest::Device At(const char* name, std::uint32_t ip, BYTE lastMacByte) {
    viewtest::Device d;
    d.name = name;
    for (int k = 0; k < 4; ++k) d.ip[k] = static_cast<BYTE>(ip >> (24 - 8 * k));
    d.mac[5] = lastMacByte;
    return d;
  }
  void Hear(const viewtest::Device& device, int interfaceIndex, std::uint32_t sentTo = 0) {
    DatagramInfo where;
    where.interfaceIndex = interfaceIndex;
    where.localAddr = sentTo;
    ASSERT_TRUE(network.Inject(4000, device.Reply(), where));
    network.Deliver();
  }
  int RowOf(const std::string& ip) const {
    for (int row = 0; row < RowCount(); ++row)
      if (Text(row, 1) == ip) return row;
    return -1;
  }
  Codes HintsAt(int row) const {
    Codes out;
    for (const char* code : view->HintCodes(row)) out.emplace_back(code);
    return out;
  }
  std::string Tip(int row) const {
    char text[INFOTIPSIZE] = {};
    LVINFOTIPQUERY query;
    query.iItem = row;
    query.pszText = text;
    query.cchTextMax = static_cast<int>(sizeof text);
    const LRESULT shown = view->SendMessage(LVM_QUERYINFOTIP, 0, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(shown != 0, text[0] != '\0');
    return text;
  }
  void Refresh() { Command(ID_REFRESH); }
};

TEST_F(ListedDevices, ADeviceHeardOnTwoInterfacesIsOneRowCountedOnce) {
  const viewtest::Device lab = At("Lab", Ip(10, 77, 1, 10), 1);
  Hear(lab, kEth0, Ip(10, 77, 1, 1));
  view->Engine().Socket().m_bReplySeen = 0;
  Hear(lab, kEth1, Ip(10, 77, 1, 2));
  Hear(lab, kEth1, Ip(10, 77, 1, 2));
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 1);
  EXPECT_EQ(StatusBar().GetPaneText(4), "Online : 1");
  EXPECT_EQ(view->Engine().Socket().m_bReplySeen, 0) << "a repeat keeps the window open no longer";
  // The record notes both interfaces; the first that heard it names it.
  const CDeviceRecord* device = view->RowDevice(0);
  ASSERT_NE(device, nullptr);
  const auto& heardBy = view->Origins().Members(device->HeardOn());
  ASSERT_EQ(heardBy.size(), 2u);
  EXPECT_EQ(heardBy[0]->name, "eth0");
  EXPECT_EQ(heardBy[1]->name, "eth1");
  EXPECT_EQ(view->InterfaceName(0), "eth0");
  EXPECT_EQ(view->LocalAddressText(0), "10.77.1.1/24");
  EXPECT_TRUE(HintsAt(0).empty());
}

TEST_F(ListedDevices, DistinctRepliesStayDistinctRowsAndSharedAddressesAreMarked) {
  Hear(At("A", Ip(10, 77, 1, 10), 1), kEth0);
  Hear(At("B", Ip(10, 77, 1, 10), 2), kEth0);  // another device, the same address
  Hear(At("C", Ip(10, 77, 1, 11), 3), kEth0);
  viewtest::Device renamed = At("A", Ip(10, 77, 1, 10), 1);
  renamed.minor = 0x21;  // one byte differs: another reply
  Hear(renamed, kEth0);
  ASSERT_EQ(RowCount(), 4);
  EXPECT_EQ(view->Engine().Socket().m_nOnlineCount, 4);
  for (int row = 0; row < RowCount(); ++row)
    EXPECT_EQ(HintsAt(row), Text(row, 1) == "10.77.1.10" ? Codes{"duplicate-ip"} : Codes{})
        << Text(row, 0);
  EXPECT_EQ(Tip(RowOf("10.77.1.11")), "");

  // The property of the list follows its rows: once emptied, one of them alone is no duplicate.
  Refresh();
  EXPECT_EQ(RowCount(), 0);
  Hear(At("A", Ip(10, 77, 1, 10), 1), kEth0);
  ASSERT_EQ(RowCount(), 1) << "after a Refresh a reply listed before makes a row again";
  EXPECT_TRUE(HintsAt(0).empty());
  // A row deleted on its own no longer counts either.
  Hear(At("B", Ip(10, 77, 1, 10), 2), kEth0);
  EXPECT_EQ(HintsAt(0), Codes{"duplicate-ip"});
  ASSERT_TRUE(List().DeleteItem(1));
  EXPECT_TRUE(HintsAt(0).empty());
  Hear(At("B", Ip(10, 77, 1, 10), 2), kEth0);
  EXPECT_EQ(RowCount(), 2) << "the deleted row's reply makes a row again";
}

TEST_F(ListedDevices, TooltipExplainsTheHintsOfTheRowUnderIt) {
  Hear(At("Factory", Ip(192, 168, 1, 10), 1), kEth2, Ip(10, 77, 2, 1));
  Hear(At("NoDhcp", Ip(169, 254, 3, 4), 2), kEth0);
  Hear(At("Fine", Ip(10, 77, 1, 20), 3), kEth0);
  const int factory = RowOf("192.168.1.10");
  EXPECT_EQ(HintsAt(factory), Codes{"outside-subnet"});
  EXPECT_EQ(view->InterfaceName(factory), "eth2");
  EXPECT_EQ(view->LocalAddressText(factory), "10.77.2.1/24");
  EXPECT_EQ(Tip(factory), view->HintText(factory));
  EXPECT_NE(Tip(factory).find("not in 10.77.2.0/24, the network of interface eth2 (10.77.2.1/24)"),
            std::string::npos);
  EXPECT_EQ(HintsAt(RowOf("169.254.3.4")), (Codes{"outside-subnet", "link-local"}));
  EXPECT_EQ(Tip(RowOf("169.254.3.4")).find('\n') != std::string::npos, true);
  EXPECT_EQ(Tip(RowOf("10.77.1.20")), "");

  // By point, as the host asks when the pointer rests there.
  RECT bounds{};
  ASSERT_TRUE(List().GetItemRect(factory, &bounds, LVIR_BOUNDS));
  char text[INFOTIPSIZE] = {};
  LVINFOTIPQUERY query;
  query.pt = POINT{bounds.left + 30, (bounds.top + bounds.bottom) / 2};
  query.pszText = text;
  query.cchTextMax = static_cast<int>(sizeof text);
  EXPECT_NE(view->SendMessage(LVM_QUERYINFOTIP, 0, reinterpret_cast<LPARAM>(&query)), 0);
  EXPECT_EQ(std::string(text), view->HintText(factory));
  // A small buffer gets the start of the tip, ended.
  query.cchTextMax = 12;
  view->SendMessage(LVM_QUERYINFOTIP, 0, reinterpret_cast<LPARAM>(&query));
  EXPECT_EQ(std::string(text), view->HintText(factory).substr(0, 11));
  // Without the info-tip style the list asks nobody.
  view->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, 0);
  EXPECT_EQ(Tip(factory), "");
}

TEST_F(ListedDevices, MarkedRowsAreDrawnInTheHintColourWithTheirTextsUnchanged) {
  Hear(At("Factory", Ip(192, 168, 1, 10), 1), kEth2);
  Hear(At("Fine", Ip(10, 77, 2, 20), 2), kEth2);
  RecordingDC dc;
  view->SendMessage(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<CDC*>(&dc)), 0);
  std::vector<COLORREF> factory;
  std::vector<COLORREF> fine;
  for (const RecordingDC::Record& r : dc.Of(RecordingDC::Kind::DrawText)) {
    if (r.text == "Factory" || r.text == "192.168.1.10") factory.push_back(r.textColor);
    if (r.text == "Fine" || r.text == "10.77.2.20") fine.push_back(r.textColor);
  }
  ASSERT_EQ(factory.size(), 2u);
  ASSERT_EQ(fine.size(), 2u);
  for (COLORREF c : factory) EXPECT_EQ(c, RGB(0xB0, 0x3A, 0x00));
  for (COLORREF c : fine) EXPECT_NE(c, RGB(0xB0, 0x3A, 0x00));
  // The texts, their order and the columns are those of any row.
  const int row = RowOf("192.168.1.10");
  EXPECT_EQ(Text(row, 0), "Factory");
  EXPECT_EQ(Text(row, 4), "00-1A-2B-00-00-01");
}

}  // namespace
