// The sort arrows of headers that cannot draw sort flags: black figures on white.
#include "res/ArrowBitmaps.h"

#include "platform/system/Resources.h"
#include "res/ResourceIds.h"

namespace {

// Rows run from tip to base, and a down arrow reads them in reverse. Pixels go row by row, 9 x 5 =
// 45 opaque values, black wherever the row has an X.
ImageResource ArrowImage(bool pointsUp) {
  static const char* const rows[5] = {"....X....", "...XXX...", "..XXXXX..", ".XXXXXXX.",
                                      "XXXXXXXXX"};
  ImageResource image;
  image.width = 9;
  image.height = 5;
  for (int y = 0; y < 5; ++y) {
    const char* row = rows[pointsUp ? y : 4 - y];
    for (int x = 0; x < 9; ++x) image.argb.push_back(row[x] == 'X' ? 0xFF000000u : 0xFFFFFFFFu);
  }
  return image;
}

}  // namespace

// Only a number without an image gets the drawn arrow; an image registered earlier is kept.
void RegisterArrowBitmaps() {
  auto& images = ResourceTable::Get().images;
  if (images.count(IDB_SORT_ASCENDING) == 0) images[IDB_SORT_ASCENDING] = ArrowImage(true);
  if (images.count(IDB_SORT_DESCENDING) == 0) images[IDB_SORT_DESCENDING] = ArrowImage(false);
}
