// The rows of the devices the engine lists. A read of the socket brings many replies; their
// rows go into the list together: one insert, one merge into the sort order, each row's texts
// set with it. The rows end as one reply at a time would leave them: in a stable sort of the
// arrivals while Auto Arrange keeps the order, at the end in arrival order otherwise.
#include "view/CTarvexView.h"

void CTarvexView::OnDeviceAppeared(CDeviceRecord& device) {
  CDeviceRecord* one = &device;
  InsertDeviceRows(&one, 1);
}

void CTarvexView::OnDevicesAppeared(const std::vector<CDeviceRecord*>& devices) {
  InsertDeviceRows(devices.data(), devices.size());
}

void CTarvexView::InsertDeviceRows(CDeviceRecord* const* devices, std::size_t count) {
  if (count == 0) return;
  if (m_pWatched) ReplaceRowsOfSameDevice(devices, count);
  // When Auto Arrange is about to re-sort rows that are in order already, the new rows go
  // straight to the places the sort would give them: a search per row, not a sort.
  const bool placeNow = m_bAutoArrange == 1 && m_nViewMode == VIEW_REPORT && RowsInKeyOrder();
  const int before = GetListCtrl().GetItemCount();
  constexpr std::size_t kTexts = CDeviceRecord::FIELD_COUNT - 1;
  std::vector<LVITEMA> items(count);
  std::vector<LPCSTR> texts(count * kTexts);
  for (std::size_t i = 0; i < count; ++i) {
    CDeviceRecord& row = *devices[i];
    LVITEMA& item = items[i];
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = before + static_cast<int>(i);
    // The control copies the texts; it never writes through these pointers.
    item.pszText = const_cast<char*>(row.FieldText(CDeviceRecord::NAME));
    item.iImage = row.Image();
    item.lParam = reinterpret_cast<LPARAM>(&row);
    for (std::size_t k = 0; k < kTexts; ++k)
      texts[i * kTexts + k] = row.FieldText(static_cast<int>(k) + CDeviceRecord::IP_ADDRESS);
  }
  LVINSERTITEMSA insert;
  insert.items = items.data();
  insert.count = static_cast<int>(count);
  insert.texts = texts.data();
  insert.textsPerItem = static_cast<int>(kTexts);
  if (placeNow) {
    insert.pfnCompare = &CTarvexView::CompareDeviceRows;
    insert.lParamSort = m_nSortKey;
  }
  // No rows: the devices are counted all the same.
  if (SendMessage(LVM_INSERTITEMSA, 0, reinterpret_cast<LPARAM>(&insert)) <= 0) return;
  // Rows put at the end leave the list in key order only while it holds one.
  if (!placeNow && before + static_cast<int>(count) > 1) m_bRowsInKeyOrder = false;
  ApplyAutoArrange();
}
