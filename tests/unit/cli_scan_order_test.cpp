// What the scan prints is machine output: the same rows in the same order whatever sort state
// the window's saved layout holds (by IP address, then MAC address), and the same texts as the
// window's list in each format.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/DeviceListText.h"
#include "view/ExportFacts.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

Device Dev(const char* name, BYTE last, BYTE macLast, BYTE major) {
  Device d;
  d.name = name;
  d.ip[3] = last;
  d.mac[5] = macLast;
  d.major = major;
  return d;
}

// Ties on every column but the name, a name-less model, and arrival orders that differ.
const std::vector<Device> kDevices = {
    Dev("delta", 9, 4, 2), Dev("alpha", 9, 3, 1), Dev("charlie", 7, 2, 3),
    Dev("", 8, 1, 1),      Dev("bravo", 7, 5, 2), Dev("alpha", 1, 6, 2),
};

// A saved layout for six columns with this sort state.
std::vector<std::uint8_t> Layout(std::int32_t sortState, std::size_t size = 8 + 9 * 6) {
  std::vector<std::uint8_t> block(8 + 9 * 6, 0);
  auto put = [&block](std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4 && at + static_cast<std::size_t>(i) < block.size(); ++i)
      block[at + static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  };
  put(0, 6);
  put(4, sortState);
  for (int c = 0; c < 6; ++c) {
    block[8 + 9 * static_cast<std::size_t>(c)] = 1;       // visible
    block[8 + 9 * static_cast<std::size_t>(c) + 1] = 80;  // width
    put(8 + 9 * static_cast<std::size_t>(c) + 5, c);      // order
  }
  block.resize(size);
  return block;
}

struct OrderCase {
  const char* name;
  std::vector<std::uint8_t> layout;  // empty: none saved
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class ScanOrder : public ViewFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ScanOrder, IsItsOwnWhateverTheWindowSaved) {
  DeviceTable table;
  for (const Device& d : kDevices) table.Add(d.Reply().data(), DatagramInfo{});
  std::vector<std::string> unsaved;
  for (ExportFormat format : {ExportFormat::Tsv, ExportFormat::Csv, ExportFormat::Json})
    unsaved.push_back(cli::DeviceListText(table, format));

  if (!GetParam().layout.empty()) profile.values["Settings/Overview"] = GetParam().layout;
  ASSERT_TRUE(StartView());
  for (const Device& d : kDevices) Receive(d);
  const ExportFormat formats[] = {ExportFormat::Tsv, ExportFormat::Csv, ExportFormat::Json};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string text = cli::DeviceListText(table, formats[k]);
    EXPECT_EQ(text, unsaved[k]);
    // The same rows as the window's list, in an order of their own.
    std::string window = ExportDeviceList(*view, formats[k]);
    EXPECT_EQ(text.size(), window.size());
  }

  // IP address, then MAC address.
  std::string order;
  std::istringstream lines(unsaved[0]);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t ip = line.find('\t') + 1;
    const std::size_t mac = line.find("00-1A-2B");
    order += line.substr(ip, line.find('\t', ip) - ip) + " " + line.substr(mac, 17) + "\n";
  }
  EXPECT_EQ(order,
            "10.0.0.1 00-1A-2B-00-00-06\n10.0.0.7 00-1A-2B-00-00-02\n10.0.0.7 00-1A-2B-00-00-05\n"
            "10.0.0.8 00-1A-2B-00-00-01\n10.0.0.9 00-1A-2B-00-00-03\n10.0.0.9 00-1A-2B-00-00-04\n");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScanOrder,
                         ::testing::Values(OrderCase{"NoneSaved", {}},
                                           OrderCase{"Unsorted", Layout(0)},
                                           OrderCase{"NameDescending", Layout(-1)},
                                           OrderCase{"VersionAscending", Layout(6)},
                                           OrderCase{"MacDescending", Layout(-5)},
                                           OrderCase{"StateOutOfRange", Layout(7)},
                                           OrderCase{"ShortBlock", Layout(-1, 20)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace viewtest
