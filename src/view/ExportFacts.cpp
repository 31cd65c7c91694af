/*
 * Reads the device list control row by row into DeviceFacts: the texts of each column, the model
 * from the row's item data, and the interface, local address and hint codes from the view.
 * ExportDeviceList takes every row and hands them to the CSV writer with headings, the JSON writer
 * or the TSV writer.
 */
#include "view/ExportFacts.h"

#include "devices/CDeviceRecord.h"
#include "platform/system/ResourceTexts.h"
#include "platform/system/Resources.h"
#include "res/ResourceIds.h"
#include "view/CTarvexView.h"

namespace {

DeviceFacts FactsOfRow(CTarvexView& view, int row) {
  CListCtrl& list = view.GetListCtrl();
  DeviceFacts facts;
  // Column c fills texts[c], so this order is the column order, and COLUMN_COUNT may be at most
  // six.
  std::string* texts[] = {&facts.name,    &facts.ip,  &facts.mask,
                          &facts.gateway, &facts.mac, &facts.version};
  for (int c = 0; c < CTarvexView::COLUMN_COUNT; ++c) *texts[c] = list.GetItemText(row, c);
  // A row without item data keeps the default model.
  if (const auto* record = reinterpret_cast<const CDeviceRecord*>(list.GetItemData(row)))
    facts.model = record->Model();
  facts.interfaceName = view.InterfaceName(row);
  facts.localAddress = view.LocalAddressText(row);
  for (const char* code : view.HintCodes(row)) facts.warnings.emplace_back(code);
  return facts;
}

}  // namespace

std::vector<DeviceFacts> CollectDeviceFacts(CTarvexView& view, ExportRows rows) {
  CListCtrl& list = view.GetListCtrl();
  std::vector<DeviceFacts> facts;
  if (rows == ExportRows::All) {
    const int count = list.GetItemCount();
    facts.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) facts.push_back(FactsOfRow(view, row));
  } else {
    // Starting at -1 gives the first selected row, and -1 back means there are no more.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1;
         row = list.GetNextItem(row, LVNI_SELECTED))
      facts.push_back(FactsOfRow(view, row));
  }
  return facts;
}

// As the table writes them, whatever the window's language: programs read these headings.
std::array<std::string, 6> ExportColumnHeadings() {
  return {AfxLoadSourceString(IDS_DEVICE_NAME), AfxLoadSourceString(IDS_IP_ADDRESS),
          AfxLoadSourceString(IDS_SUBNET_MASK), AfxLoadSourceString(IDS_GATEWAY_IP),
          AfxLoadSourceString(IDS_MAC),         AfxLoadSourceString(IDS_VERSION)};
}

std::string ExportDeviceList(CTarvexView& view, ExportFormat format) {
  const std::vector<DeviceFacts> facts = CollectDeviceFacts(view, ExportRows::All);
  switch (format) {
    case ExportFormat::Csv:
      return WriteCsv(facts, ExportColumnHeadings());
    case ExportFormat::Json:
      return WriteJson(facts);
    case ExportFormat::Tsv:
      break;
  }
  // Tsv, and any value outside the enum, ends here.
  return WriteTsv(facts);
}
