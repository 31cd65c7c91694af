// Replies read from the socket together become rows together: the list must end exactly as the
// same replies arriving one at a time leave it, whatever the sort key, a hidden column, Auto
// Arrange or the display mode: the same rows in the same order with the same texts, pictures
// and records, the same sort display and the same online count; and a reply after them lands
// where it would have.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "devices/CDeviceRecord.h"
#include "res/ResourceIds.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

// Many ties on every key; the MAC's last two bytes name the arrival.
std::vector<Device> Arrivals(unsigned seed, int count) {
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<Device> devices;
  for (int i = 0; i < count; ++i) {
    Device d;
    d.name = std::string(1, static_cast<char>('a' + next(4)));
    d.ip[2] = static_cast<BYTE>(next(3));
    d.ip[3] = static_cast<BYTE>(next(4));
    d.mask[2] = static_cast<BYTE>(next(2) * 255);
    d.gateway[3] = static_cast<BYTE>(next(3));
    d.major = static_cast<BYTE>(next(3));
    d.minor = static_cast<BYTE>(next(2));
    d.model = next(5) == 0 ? 7 : DEVICE_MODEL_NQ710;  // some unknown models
    d.mac[4] = static_cast<BYTE>(i >> 8);
    d.mac[5] = static_cast<BYTE>(i);
    devices.push_back(d);
  }
  return devices;
}

struct BatchCase {
  const char* name;
  unsigned seed;
  std::vector<int> clicks;     // header clicks (control column indexes) before the replies
  int hiddenColumn;            // -1 for none
  std::vector<UINT> commands;  // menu commands before the replies (display mode, Auto Arrange)
  int unorderedFirst;          // replies that arrive with Auto Arrange off before it is switched on
  int perRead;                 // replies read together; 0: all of them
  std::vector<UINT> after;     // menu commands once the replies are in, before one more comes
};

void PrintTo(const BatchCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchIngest : public ViewFixture, public ::testing::WithParamInterface<BatchCase> {
 protected:
  // What the list shows and knows, row by row, and what the window shows around it.
  std::vector<std::string> Contents() const {
    std::vector<std::string> rows;
    for (int i = 0; i < RowCount(); ++i) {
      LVITEMA item;
      item.mask = LVIF_IMAGE | LVIF_PARAM;
      item.iItem = i;
      List().GetItem(&item);
      const auto* record = reinterpret_cast<const CDeviceRecord*>(item.lParam);
      std::string row = "image " + std::to_string(item.iImage) + " record " +
                        (record != nullptr ? std::string(record->FieldView(4)) : "none") + " |";
      for (int c = 0; c < CTarvexView::COLUMN_COUNT; ++c) row += " " + Text(i, c);
      rows.push_back(row);
    }
    std::string window = StatusBar().GetPaneText(StatusBar().CommandToIndex(ID_INDICATOR_EXT));
    window += " key " + std::to_string(view->m_nSortKey) + " tint " +
              std::to_string(view->SortDisplay().TintOn()) + " indicators";
    for (int shown : Indicators()) window += " " + std::to_string(shown);
    rows.push_back(window);
    return rows;
  }

  // The case's replies from an empty list, read perRead at a time (1: one by one).
  std::vector<std::string> Run(const BatchCase& c, int perRead) {
    Command(ID_REFRESH);
    const std::vector<Device> arrivals = Arrivals(c.seed, 70);
    auto deliver = [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) {
        network.Inject(4000, arrivals[i].Reply());
        if ((i + 1 - from) % static_cast<std::size_t>(perRead) == 0 || i + 1 == to)
          network.Deliver();
      }
    };
    const auto first = static_cast<std::size_t>(c.unorderedFirst);
    if (first > 0) {
      Command(ID_VIEW_AUTOARRANGE);
      deliver(0, first);
      Command(ID_VIEW_AUTOARRANGE);
    }
    deliver(first, arrivals.size() - 1);
    std::vector<std::string> shown = Contents();
    // The list's bookkeeping of its order must be right too: the display switched back, and
    // one more reply on its own, land the rows where they would have.
    for (UINT command : c.after) Command(command);
    deliver(arrivals.size() - 1, arrivals.size());
    const std::vector<std::string> after = Contents();
    shown.insert(shown.end(), after.begin(), after.end());
    // Back to the display the case starts with.
    if (!c.after.empty())
      for (UINT command : c.commands) Command(command);
    return shown;
  }
};

TEST_P(BatchIngest, RowsReadTogetherEndAsOneAtATime) {
  const BatchCase& c = GetParam();
  ASSERT_TRUE(StartView());
  if (c.hiddenColumn >= 0) view->SetColumnVisible(c.hiddenColumn, false);
  for (UINT command : c.commands) Command(command);
  for (int click : c.clicks) ClickHeader(click);

  const std::vector<std::string> oneByOne = Run(c, 1);
  const std::vector<std::string> together = Run(c, c.perRead > 0 ? c.perRead : 1000);
  EXPECT_EQ(together, oneByOne);
  // 69 rows and the window, then 70 rows and the window.
  EXPECT_EQ(oneByOne.size(), 141u) << "every reply made a row";
}

const BatchCase kCases[] = {
    {"ByIpAddressAsStarted", 1, {}, -1, {}, 0, 0, {}},
    {"ByNameAscending", 2, {0}, -1, {}, 0, 0, {}},
    {"ByNameDescending", 3, {0, 0}, -1, {}, 0, 0, {}},
    {"ByMaskInReadsOfSeven", 4, {2}, -1, {}, 0, 7, {}},
    {"ByMacDescending", 5, {4, 4}, -1, {}, 0, 0, {}},
    {"ByVersion", 6, {5}, -1, {}, 0, 0, {}},
    {"ByGatewayWithTheMaskHidden", 7, {3}, 2, {}, 0, 0, {}},
    {"ByNameWithTheGatewayHiddenInReadsOfThree", 8, {0}, 3, {}, 0, 3, {}},
    {"AutoArrangeOffThenOn", 9, {0}, -1, {ID_VIEW_AUTOARRANGE}, 0, 0, {ID_VIEW_AUTOARRANGE}},
    {"SmallIconsThenDetails", 10, {}, -1, {ID_VIEW_SMALLICON}, 0, 0, {ID_VIEW_DETAILS}},
    {"LargeIconsInReadsOfFiveThenDetails",
     11,
     {},
     -1,
     {ID_VIEW_LARGEICON},
     0,
     5,
     {ID_VIEW_DETAILS}},
    {"SmallIconsThroughout", 14, {5}, -1, {ID_VIEW_SMALLICON}, 0, 0, {}},
    {"RowsOutOfOrderWhenAutoArrangeComesBack", 12, {1}, -1, {}, 20, 0, {}},
    {"RowsOutOfOrderInReadsOfFour", 13, {4}, -1, {}, 20, 4, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, BatchIngest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                           return std::string(info.param.name);
                         });

// The rows of one read, with Auto Arrange on, are a stable sort of the arrivals: checked
// against the sort itself, not only against the rows made one at a time.
TEST_F(ViewFixture, RowsReadTogetherAreAStableSortOfTheArrivals) {
  ASSERT_TRUE(StartView());
  ClickHeader(0);
  const std::vector<Device> arrivals = Arrivals(99, 300);
  for (const Device& d : arrivals) network.Inject(4000, d.Reply());
  network.Deliver();
  std::vector<std::unique_ptr<CDeviceRecord>> records;
  std::vector<const CDeviceRecord*> expected;
  for (const Device& d : arrivals) {
    records.push_back(CDeviceRecord::FromReply(d.Reply().data()));
    expected.push_back(records.back().get());
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](auto* a, auto* b) { return CDeviceRecord::Compare(*a, *b, 1) < 0; });
  ASSERT_EQ(RowCount(), 300);
  for (int i = 0; i < RowCount(); ++i)
    ASSERT_EQ(Text(i, 4), expected[static_cast<size_t>(i)]->FieldView(4)) << i;
  EXPECT_EQ(StatusBar().GetPaneText(StatusBar().CommandToIndex(ID_INDICATOR_EXT)), "Online : 300");
}

}  // namespace
}  // namespace viewtest
