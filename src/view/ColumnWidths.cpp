#include "view/ColumnWidths.h"

#include <algorithm>

#include "devices/CDeviceRecord.h"

namespace {

// Room around a cell's text as the list draws it: the first column's icon and label margins,
// the other cells' margins; a heading's margins and its sort arrow; and a pixel each side so
// that a text that fits exactly is not cut.
constexpr int kFirstCellRoom = 24 + 2;
constexpr int kCellRoom = 12 + 2;
constexpr int kHeadingRoom = 12 + 16;

// The digit of digits that the font draws widest.
char Widest(const char* digits, const std::function<int(const std::string&)>& measure) {
  char widest = digits[0];
  int width = -1;
  for (const char* d = digits; *d != '\0'; ++d) {
    const int w = measure(std::string(1, *d));
    if (w > width) {
      width = w;
      widest = *d;
    }
  }
  return widest;
}

// pattern with every 'x' replaced by c.
std::string Fill(std::string pattern, char c) {
  std::replace(pattern.begin(), pattern.end(), 'x', c);
  return pattern;
}

}  // namespace

int FittedColumnWidth(int column, int builtInWidth, const std::string& heading,
                      const std::function<int(const std::string&)>& measure) {
  std::string widest;
  switch (column) {
    case CDeviceRecord::NAME:
      widest = "ABCDEFGHIJKLMNOP";
      break;
    case CDeviceRecord::IP_ADDRESS:
    case CDeviceRecord::SUBNET_MASK:
    case CDeviceRecord::GATEWAY:
      widest = Fill("xxx.xxx.xxx.xxx", Widest("0123456789", measure));
      break;
    case CDeviceRecord::MAC_ADDRESS:
      widest = Fill("xx-xx-xx-xx-xx-xx", Widest("0123456789ABCDEF", measure));
      break;
    case CDeviceRecord::VERSION:
      widest = Fill("xx.xx", Widest("0123456789ABCDEF", measure));
      break;
    default:
      break;
  }
  int width = builtInWidth;
  if (!widest.empty())
    width = std::max(
        width, measure(widest) + (column == CDeviceRecord::NAME ? kFirstCellRoom : kCellRoom));
  if (!heading.empty()) width = std::max(width, measure(heading) + kHeadingRoom);
  return width;
}
