// The rules a new address must keep before it is sent, and the typed address forms.
#include <gtest/gtest.h>

#include "protocol/AddressRules.h"
#include "protocol/TypedAddress.h"

namespace {

constexpr std::uint32_t A(int a, int b, int c, int d) {
  // The first octet goes to the top byte: A(10, 91, 0, 60) is 0x0A5B003C.
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(c) << 8) | static_cast<std::uint32_t>(d);
}

TEST(AddressRules, RefuseWhatNoDeviceCanUse) {
  const struct {
    std::uint32_t ip, mask;
    AddressProblem problem;
  } cases[] = {
      {A(10, 91, 0, 60), A(255, 255, 255, 0), AddressProblem::None},
      {A(10, 91, 0, 0), A(255, 255, 255, 0), AddressProblem::NetworkAddress},
      {A(10, 91, 0, 255), A(255, 255, 255, 0), AddressProblem::BroadcastAddress},
      {A(10, 91, 0, 3), A(255, 255, 255, 252), AddressProblem::BroadcastAddress},  // /30
      {A(10, 91, 0, 0), A(255, 255, 255, 254), AddressProblem::None},              // /31: two hosts
      {A(10, 91, 0, 7), A(255, 255, 255, 255), AddressProblem::None},              // /32
      {0, A(255, 255, 255, 0), AddressProblem::ZeroAddress},
      {A(127, 0, 0, 1), A(255, 0, 0, 0), AddressProblem::NotAHostAddress},
      {A(224, 0, 0, 9), A(255, 255, 255, 0), AddressProblem::NotAHostAddress},
      {A(10, 91, 0, 60), A(255, 0, 255, 0), AddressProblem::MaskNotContiguous},
      {A(10, 91, 0, 60), 0, AddressProblem::ZeroMask},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckDeviceAddress(c.ip, c.mask), c.problem) << std::hex << c.ip << " " << c.mask;
    // The problem text is empty only when there is no problem.
    EXPECT_EQ(AddressProblemText(c.problem, c.ip, c.mask).empty(),
              c.problem == AddressProblem::None);
  }
  // The text names the address, the network in prefix form, and the reason.
  EXPECT_EQ(
      AddressProblemText(AddressProblem::BroadcastAddress, A(10, 0, 0, 255), A(255, 255, 255, 0)),
      "10.0.0.255 is the broadcast address of the network 10.0.0.0/24: no device can use it.");
}

TEST(AddressRules, AGatewayOutsideTheNetworkIsOnlyWarnedOf) {
  const std::uint32_t mask = A(255, 255, 255, 0);
  EXPECT_FALSE(GatewayOutsideNetwork(A(10, 0, 0, 5), mask, A(10, 0, 0, 1)));
  EXPECT_TRUE(GatewayOutsideNetwork(A(10, 0, 0, 5), mask, A(10, 0, 1, 1)));
  // A gateway of 0 means no gateway, and it is not warned of.
  EXPECT_FALSE(GatewayOutsideNetwork(A(10, 0, 0, 5), mask, 0)) << "no gateway";
}

TEST(TypedAddress, AnIpAddressIsFourPlainNumbers) {
  const struct {
    const char* text;
    bool good;
    std::uint32_t address;
  } cases[] = {
      {"10.91.0.60", true, A(10, 91, 0, 60)},
      {" 0.0.0.0 ", true, 0},
      {"255.255.255.255", true, 0xFFFFFFFFu},
      {"10.91.0.", false, 0},
      {"10.91.0", false, 0},
      {"10.91.0.256", false, 0},
      {"10.91.0.060", false, 0},
      {"10.91.0.60.1", false, 0},
      {"10. 91.0.60", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    // The preset value 123 shows that a good parse overwrites the result. On a failed parse the
    // result is not checked.
    std::uint32_t got = 123;
    EXPECT_EQ(ParseTypedIPAddress(c.text, got), c.good) << c.text;
    if (c.good) {
      EXPECT_EQ(got, c.address) << c.text;
    }
  }
}

}  // namespace
