// The replies of the listed devices: a repeat finds the row its reply made, any other reply
// finds none, however many are listed and wherever two replies differ.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "devices/DeviceReplySet.h"

namespace {

using Reply = std::array<BYTE, DEVICE_PACKET_SIZE>;

// A reply of device n: n written at byte `at` (four bytes, wrapping round the reply), on an
// otherwise fixed reply.
Reply ReplyOf(std::uint32_t n, std::size_t at) {
  Reply r{};
  r[0] = 'Q';
  r[1] = 'K';
  r[2] = 'Z';
  r[3] = 'Z';
  for (std::size_t k = 0; k < 4; ++k)
    r[(at + k) % DEVICE_PACKET_SIZE] ^= static_cast<BYTE>(n >> (8 * k));
  return r;
}

// Stand-ins for the rows' records, never read.
CDeviceRecord* Row(std::vector<char>& rows, std::size_t n) {
  return reinterpret_cast<CDeviceRecord*>(&rows[n]);
}

TEST(DeviceReplySet, EveryReplyFindsItsOwnRowAndOnlyARepeatFindsOne) {
  // Devices that differ in the first bytes, the middle, or only in the last bytes the hash
  // reads apart from the rest.
  for (std::size_t at : {std::size_t{0}, std::size_t{20}, std::size_t{48}, std::size_t{50}}) {
    constexpr std::uint32_t kDevices = 20000;
    std::vector<char> rows(kDevices);
    DeviceReplySet set;
    for (std::uint32_t n = 0; n < kDevices; ++n) {
      const Reply r = ReplyOf(n, at);
      ASSERT_EQ(set.Find(r.data()), nullptr) << "device " << n << " at " << at;
      set.Insert(r.data(), Row(rows, n));
    }
    EXPECT_EQ(set.Size(), kDevices);
    for (std::uint32_t n = 0; n < kDevices; ++n)
      ASSERT_EQ(set.Find(ReplyOf(n, at).data()), Row(rows, n)) << "device " << n << " at " << at;
    EXPECT_EQ(set.Find(ReplyOf(kDevices, at).data()), nullptr);

    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_EQ(set.Find(ReplyOf(0, at).data()), nullptr) << "a new discovery lists it again";
  }
}

TEST(DeviceReplySet, AForgottenRowsReplyMakesARowAgainAndTheOthersKeepTheirs) {
  std::vector<char> rows(300);
  DeviceReplySet set;
  for (std::uint32_t n = 0; n < 100; ++n) set.Insert(ReplyOf(n, 4).data(), Row(rows, n));
  set.Forget(Row(rows, 7));
  EXPECT_EQ(set.Find(ReplyOf(7, 4).data()), nullptr);
  set.Insert(ReplyOf(7, 4).data(), Row(rows, 207));
  // Growing the table later keeps every reply where it can be found.
  for (std::uint32_t n = 100; n < 200; ++n) set.Insert(ReplyOf(n, 4).data(), Row(rows, n));
  EXPECT_EQ(set.Find(ReplyOf(7, 4).data()), Row(rows, 207));
  for (std::uint32_t n = 0; n < 200; ++n) {
    if (n == 7) continue;
    EXPECT_EQ(set.Find(ReplyOf(n, 4).data()), Row(rows, n)) << n;
  }
  EXPECT_EQ(set.Size(), 200u) << "a reply noted again takes no second entry";
}

}  // namespace
