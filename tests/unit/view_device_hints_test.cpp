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

// Builds an interface record whose index is always 7. The first network, if there is one, gives
// its address and prefix length. With no networks, address and prefix keep whatever Origin starts
// with, as the "gone" origin below does.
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

// Packs four octets with the most significant first: Ip(10, 77, 2, 1) is 0x0A4D0201.
constexpr std::uint32_t Ip(unsigned a, unsigned b, unsigned c, unsigned d) {
  return (a << 24) | (b << 16) | (c << 8) | d;
}

// Turns hint bits into code strings in the order DeviceHintCodes gives them, so each expectation
// checks the order as well as the set.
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
  // The cases show the prefix being clamped: -3 gives mask 0 and 40 gives all ones, the same as 0
  // and 32. For example, 24 gives 0xFFFFFF00.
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

// outside-subnet comes when no network of a non-loopback interface that heard the device holds its
// address. duplicate-ip comes when more than one row has the address. link-local comes for
// 169.254/16. When several apply they come in that order.
TEST(DeviceHints, FromTheAddressWhereItWasHeardAndTheRowsThatShareIt) {
  const Origin eth0 = MakeOrigin("eth0", {{Ip(10, 77, 2, 1), 24}});
  const Origin eth1 = MakeOrigin("eth1", {{Ip(10, 77, 1, 1), 24}, {Ip(192, 168, 5, 1), 24}});
  const Origin linkLocal = MakeOrigin("eth2", {{Ip(169, 254, 1, 1), 16}});
  const Origin lo = MakeOrigin("lo", {{Ip(127, 0, 0, 1), 8}}, true);
  // An origin with no name and no networks, as for an interface that is no longer listed.
  const Origin gone = MakeOrigin("", {});
  const struct {
    const char* what;
    std::uint32_t ip;
    std::vector<const Origin*> heardBy;
    std::uint32_t rows;
    Codes codes;
  } cases[] = {
      {"inside", Ip(10, 77, 2, 10), {&eth0}, 1, {}},
      {"factory address elsewhere", Ip(192, 168, 1, 10), {&eth0}, 1, {"outside-subnet"}},
      {"shared address", Ip(10, 77, 2, 10), {&eth0}, 2, {"duplicate-ip"}},
      {"within the second network of the interface", Ip(192, 168, 5, 20), {&eth1}, 1, {}},
      {"within the network of either interface", Ip(10, 77, 1, 5), {&eth0, &eth1}, 1, {}},
      {"outside both", Ip(172, 16, 0, 1), {&eth0, &eth1}, 1, {"outside-subnet"}},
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
  // Neither a loopback alone, an origin without networks nor an empty heard-by list gives
  // outside-subnet; a shared address is still marked.
  for (const auto& c : cases)
    EXPECT_EQ(CodesOf(DeviceHints(c.ip, c.heardBy, c.rows)), c.codes) << c.what;
}

// The edges of networks: the network's own and broadcast addresses, the widest and narrowest
// prefixes, the link-local range, this computer's own address.
TEST(DeviceHints, AtTheEdgesOfTheNetwork) {
  // A /30 keeps its network and broadcast addresses as unusable. A /31 has no such addresses, so
  // both of its addresses are hosts. A /32 tells nothing of any network, so it never gives
  // outside-subnet, not even next to a /24 that does not hold the address.
  const Origin net24 = MakeOrigin("eth0", {{Ip(10, 0, 0, 1), 24}});
  const Origin net30 = MakeOrigin("eth1", {{Ip(10, 9, 0, 1), 30}});
  const Origin net31 = MakeOrigin("p2p0", {{Ip(10, 9, 9, 0), 31}});
  const Origin net32 = MakeOrigin("tun0", {{Ip(10, 8, 0, 5), 32}});
  const Origin all = MakeOrigin("wide", {{Ip(10, 0, 0, 1), 0}});
  const Origin linkLocal = MakeOrigin("eth2", {{Ip(169, 254, 1, 1), 16}});
  // 10.0.0.255 is a host of the /16 on eth3: reachable there, although eth0's broadcast.
  const Origin net16 = MakeOrigin("eth3", {{Ip(10, 0, 7, 1), 16}});
  const Origin lo = MakeOrigin("lo", {{Ip(127, 0, 0, 1), 8}}, true);
  // Expected code lists that many cases share.
  const Codes none;
  const Codes unusable{"unusable-address"};
  const Codes outside{"outside-subnet"};
  const Codes duplicate{"duplicate-ip"};
  const struct {
    const char* what;
    std::uint32_t ip;
    std::vector<const Origin*> heardBy;
    std::uint32_t rows;
    Codes codes;
  } cases[] = {
      {"/24 network address", Ip(10, 0, 0, 0), {&net24}, 1, unusable},
      {"/24 broadcast address", Ip(10, 0, 0, 255), {&net24}, 1, unusable},
      {"/24 first host", Ip(10, 0, 0, 2), {&net24}, 1, none},
      {"/24 last host", Ip(10, 0, 0, 254), {&net24}, 1, none},
      {"/24 broadcast, shared",
       Ip(10, 0, 0, 255),
       {&net24},
       2,
       {"unusable-address", "duplicate-ip"}},
      {"/24 broadcast, but a host of another interface's /16",
       Ip(10, 0, 0, 255),
       {&net24, &net16},
       1,
       none},
      {"/30 network address", Ip(10, 9, 0, 0), {&net30}, 1, unusable},
      {"/30 broadcast address", Ip(10, 9, 0, 3), {&net30}, 1, unusable},
      {"/30 the other host", Ip(10, 9, 0, 2), {&net30}, 1, none},
      {"/30 next network", Ip(10, 9, 0, 4), {&net30}, 1, outside},
      {"/31 lower address is a host", Ip(10, 9, 9, 0), {&net31}, 1, duplicate},
      {"/31 upper address is a host", Ip(10, 9, 9, 1), {&net31}, 1, none},
      {"/31 next network", Ip(10, 9, 9, 2), {&net31}, 1, outside},
      {"/32 tells nothing of the far end", Ip(10, 8, 0, 6), {&net32}, 1, none},
      {"/32 tells nothing of another network", Ip(192, 168, 1, 10), {&net32}, 1, none},
      {"/32 and a /24 that does not hold it", Ip(192, 168, 1, 10), {&net32, &net24}, 1, none},
      {"/32 own address", Ip(10, 8, 0, 5), {&net32}, 1, duplicate},
      {"/0 holds everything", Ip(203, 0, 113, 9), {&all}, 1, none},
      {"/0 network address", Ip(0, 0, 0, 0), {&all}, 1, unusable},
      {"/0 broadcast address", Ip(255, 255, 255, 255), {&all}, 1, unusable},
      {"no address at all", Ip(0, 0, 0, 0), {&net24}, 1, unusable},
      {"limited broadcast", Ip(255, 255, 255, 255), {&net24}, 1, unusable},
      {"no address, not known where", Ip(0, 0, 0, 0), {}, 1, unusable},
      {"169.254/16 network address",
       Ip(169, 254, 0, 0),
       {&linkLocal},
       1,
       {"unusable-address", "link-local"}},
      {"169.254/16 broadcast address",
       Ip(169, 254, 255, 255),
       {&linkLocal},
       1,
       {"unusable-address", "link-local"}},
      {"169.254/16 host", Ip(169, 254, 255, 254), {&linkLocal}, 1, {"link-local"}},
      {"this computer's address", Ip(10, 0, 0, 1), {&net24}, 1, duplicate},
      {"this computer's address and another row", Ip(10, 0, 0, 1), {&net24}, 2, duplicate},
      {"this computer's address on another interface", Ip(10, 0, 7, 1), {&net24}, 1, outside},
      {"loopback's own address says nothing", Ip(127, 0, 0, 1), {&lo}, 1, none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CodesOf(DeviceHints(c.ip, c.heardBy, c.rows)), c.codes) << c.what;
  // An interface with two addresses: each is this computer's.
  const Origin two = MakeOrigin("eth1", {{Ip(10, 77, 1, 1), 24}, {Ip(192, 168, 5, 1), 24}});
  // An interface's second address counts as this computer's own, just as its first does.
  EXPECT_EQ(CodesOf(DeviceHints(Ip(192, 168, 5, 1), {&two}, 1)), duplicate);
}

TEST(DeviceHints, SentencesNameTheAddressNetworkAndInterface) {
  // Registers the string table, as each sentence test does, before DeviceHintText builds any text.
  RegisterStringTable();
  const Origin lo = MakeOrigin("lo", {{Ip(127, 0, 0, 1), 8}}, true);
  const Origin h2 = MakeOrigin("h2", {{Ip(10, 77, 2, 1), 24}});
  EXPECT_EQ(DeviceHintText(HINT_OUTSIDE_SUBNET, Ip(192, 168, 1, 10), {&lo, &h2}),
            "Outside the network: 192.168.1.10 is not in 10.77.2.0/24, the network of interface "
            "h2 (10.77.2.1/24) that found it; its web page and services cannot be reached until "
            "its address is changed.");
  // Two hint bits give two sentences joined by a newline: the duplicate one first, then the
  // link-local one.
  EXPECT_EQ(DeviceHintText(HINT_DUPLICATE_IP | HINT_LINK_LOCAL, Ip(169, 254, 3, 4), {&h2}),
            "Duplicate address: another device in the list has 169.254.3.4 too.\n"
            "Link-local address: 169.254.3.4 is in 169.254.0.0/16, so the device found no DHCP "
            "server.");
  // With no hint bits the text is empty.
  EXPECT_EQ(DeviceHintText(0, Ip(10, 77, 2, 9), {&h2}), "");
}

TEST(DeviceHints, SentencesOfUnusableAndOwnAddresses) {
  RegisterStringTable();
  const Origin h2 = MakeOrigin("h2", {{Ip(10, 77, 2, 1), 24}});
  const Origin wide = MakeOrigin("h3", {{Ip(10, 77, 3, 1), 16}});
  // Works out the hints and then their sentence from the same address and interfaces, as the list
  // does for a row.
  auto text = [](std::uint32_t ip, std::vector<const Origin*> heardBy, std::uint32_t rows) {
    return DeviceHintText(DeviceHints(ip, heardBy, rows), ip, heardBy);
  };
  EXPECT_EQ(text(Ip(10, 77, 2, 255), {&h2}, 1),
            "Unusable address: 10.77.2.255 is the broadcast address of 10.77.2.0/24, the network "
            "of interface h2 (10.77.2.1/24) that found it; nothing can reach the device until its "
            "address is changed.");
  EXPECT_EQ(text(Ip(10, 77, 0, 0), {&h2, &wide}, 1),
            "Unusable address: 10.77.0.0 is the address of the network 10.77.0.0/16 itself, not "
            "of a device in it (interface h3 (10.77.3.1/16) found it); nothing can reach the "
            "device until its address is changed.");
  EXPECT_EQ(text(Ip(0, 0, 0, 0), {&h2}, 1),
            "Unusable address: 0.0.0.0 is no device's address; nothing can reach the device "
            "until its address is changed.");
  // h2's own address, shared by two rows, gives two duplicate sentences: one for the other row and
  // one for this computer.
  EXPECT_EQ(text(Ip(10, 77, 2, 1), {&h2}, 2),
            "Duplicate address: another device in the list has 10.77.2.1 too.\n"
            "Duplicate address: 10.77.2.1 is this computer's own address on interface h2 that "
            "found it; the device cannot be reached there until its address is changed.");
}

// Inserted text is not read again ("a%2" stays as it is), and a number with no argument (%3)
// stays. %d, %s and a lone trailing % are left alone. In "%%1" only the %1 after the first % is
// filled, which gives "%x".
TEST(DeviceHints, PlaceholdersAreFilledOnceAndNothingElseIsAFormat) {
  EXPECT_EQ(FillPlaceholders("%1 and %2", {"a%2", "b"}), "a%2 and b");
  EXPECT_EQ(FillPlaceholders("%3 %d %s %%1 100%", {"x"}), "%3 %d %s %x 100%");
  EXPECT_EQ(FillPlaceholders("", {}), "");
}

// The device list with two interfaces of this computer on one network (eth0, eth1) and one on
// another (eth2).
class ListedDevices : public viewtest::ViewFixture {
 protected:
  // These match the indexes given to the interfaces in SetUp, and Hear passes them as the
  // interface a reply came in on.
  static constexpr int kEth0 = 2;
  static constexpr int kEth1 = 3;
  static constexpr int kEth2 = 4;

  void SetUp() override {
    ViewFixture::SetUp();
    network.SetInterfaces({MemoryNetwork::Interface(kEth0, "eth0", Ip(10, 77, 1, 1), 24),
                           MemoryNetwork::Interface(kEth1, "eth1", Ip(10, 77, 1, 2), 24),
                           MemoryNetwork::Interface(kEth2, "eth2", Ip(10, 77, 2, 1), 24)});
    ASSERT_TRUE(StartView());
  }
  // Sets the IP octets with the most significant first and only the last MAC byte, so devices
  // built here differ in that byte.
  static viewtest::Device At(const char* name, std::uint32_t ip, BYTE lastMacByte) {
    viewtest::Device d;
    d.name = name;
    for (int k = 0; k < 4; ++k) d.ip[k] = static_cast<BYTE>(ip >> (24 - 8 * k));
    d.mac[5] = lastMacByte;
    return d;
  }
  // Injects the reply on port 4000 as if it came in on the given interface and was sent to sentTo,
  // then delivers it at once.
  void Hear(const viewtest::Device& device, int interfaceIndex, std::uint32_t sentTo = 0) {
    DatagramInfo where;
    where.interfaceIndex = interfaceIndex;
    where.localAddr = sentTo;
    ASSERT_TRUE(network.Inject(4000, device.Reply(), where));
    network.Deliver();
  }
  // Finds a row by the text of its IP column; -1 if there is none.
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
  // Asks by row index, and checks that the list reports a tip exactly when the text it filled in
  // is not empty.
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

// The same reply heard on eth0 and then twice on eth1 makes one row and one online device.
// m_bReplySeen is reset to 0 between the hearings and stays 0 after the repeats.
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
  // The interfaces that heard the device are listed in the order they first heard it, and eth1
  // hearing it twice is listed once.
  const auto& heardBy = view->Origins().Members(device->HeardOn());
  ASSERT_EQ(heardBy.size(), 2u);
  EXPECT_EQ(heardBy[0]->name, "eth0");
  EXPECT_EQ(heardBy[1]->name, "eth1");
  EXPECT_EQ(view->InterfaceName(0), "eth0");
  // The address shown is the first interface's own, with its prefix.
  EXPECT_EQ(view->LocalAddressText(0), "10.77.1.1/24");
  EXPECT_TRUE(HintsAt(0).empty());
}

TEST_F(ListedDevices, DistinctRepliesStayDistinctRowsAndSharedAddressesAreMarked) {
  // B has A's address but another MAC byte, so it is a reply of its own and gets a row of its own.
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
  // Two hints give two sentences, so the tip holds a newline.
  EXPECT_EQ(HintsAt(RowOf("169.254.3.4")), (Codes{"outside-subnet", "link-local"}));
  EXPECT_EQ(Tip(RowOf("169.254.3.4")).find('\n') != std::string::npos, true);
  EXPECT_EQ(Tip(RowOf("10.77.1.20")), "");

  // By point, as the host asks when the pointer rests there.
  RECT bounds{};
  ASSERT_TRUE(List().GetItemRect(factory, &bounds, LVIR_BOUNDS));
  char text[INFOTIPSIZE] = {};
  LVINFOTIPQUERY query;
  // No row index is set here; the list finds the row from the point, 30 px in from the row's left
  // edge and halfway down it.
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

// Paints onto a recording DC. The name and IP texts of the outside-subnet row are drawn in the
// hint colour RGB(0xB0, 0x3A, 0x00), and those of the unmarked row are not.
TEST_F(ListedDevices, MarkedRowsAreDrawnInTheHintColourWithAMarkOnTheirIcon) {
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
  // Each row's name and IP texts are each drawn once here, two per row.
  ASSERT_EQ(factory.size(), 2u);
  ASSERT_EQ(fine.size(), 2u);
  for (COLORREF c : factory) EXPECT_EQ(c, RGB(0xB0, 0x3A, 0x00));
  for (COLORREF c : fine) EXPECT_NE(c, RGB(0xB0, 0x3A, 0x00));
  // The texts, their order and the columns are those of any row.
  const int row = RowOf("192.168.1.10");
  EXPECT_EQ(Text(row, 0), "Factory");
  EXPECT_EQ(Text(row, 4), "00-1A-2B-00-00-01");
  // Not by colour alone: a mark in the hint colour on the bottom right of the row's icon, on
  // no other row.
  RECT icon{};
  ASSERT_TRUE(List().GetItemRect(row, &icon, LVIR_ICON));
  std::vector<RECT> marks;
  // Exactly one solid fill is in the hint colour. It shares its right and bottom edges with the
  // marked row's icon and lies within that icon's lower right quarter.
  for (const RecordingDC::Record& r : dc.Of(RecordingDC::Kind::FillSolidRect))
    if (r.color == RGB(0xB0, 0x3A, 0x00)) marks.push_back(r.rect);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].right, icon.right);
  EXPECT_EQ(marks[0].bottom, icon.bottom);
  EXPECT_GE(marks[0].left, (icon.left + icon.right) / 2);
  EXPECT_GE(marks[0].top, (icon.top + icon.bottom) / 2);
}

}  // namespace
