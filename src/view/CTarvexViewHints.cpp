// What the device list tells beyond a row's texts: the hints on a device (its row drawn in the
// hint colour, the sentences as the row's tooltip) and the interface that heard it, as the
// engine knows them.
#include <algorithm>
#include <cstring>

#include "devices/DeviceHints.h"
#include "protocol/Subnet.h"
#include "view/CTarvexView.h"

namespace {

// Dark orange on a light background, light orange on a dark one: readable on both, and on
// the sort column's tint.
COLORREF HintColorOn(COLORREF background) {
  const int light =
      299 * GetRValue(background) + 587 * GetGValue(background) + 114 * GetBValue(background);
  return light >= 128000 ? RGB(0xB0, 0x3A, 0x00) : RGB(0xFF, 0xB0, 0x60);
}

}  // namespace

const CDeviceRecord* CTarvexView::RowDevice(int row) const {
  return reinterpret_cast<const CDeviceRecord*>(ItemDataOf(row));
}

unsigned CTarvexView::DeviceHintsOf(const CDeviceRecord& device) const {
  return m_pEngine ? m_pEngine->Devices().HintsOf(device) : 0;
}

unsigned CTarvexView::RowHints(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  return device != nullptr ? DeviceHintsOf(*device) : 0;
}

std::vector<const char*> CTarvexView::HintCodes(int row) const {
  return DeviceHintCodes(RowHints(row));
}

std::string CTarvexView::HintText(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  if (device == nullptr || !m_pEngine) return {};
  return m_pEngine->Devices().HintText(*device);
}

std::string CTarvexView::InterfaceName(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  const DeviceOrigins::Origin* origin =
      device != nullptr && m_pEngine ? Origins().First(device->HeardOn()) : nullptr;
  return origin != nullptr ? origin->name : std::string();
}

std::string CTarvexView::LocalAddressText(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  const DeviceOrigins::Origin* origin =
      device != nullptr && m_pEngine ? Origins().First(device->HeardOn()) : nullptr;
  if (origin == nullptr || origin->address == 0) return {};
  return AddressPrefixText(origin->address, origin->prefixLength);
}

void CTarvexView::OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* tip = reinterpret_cast<NMLVGETINFOTIPA*>(pNMHDR);
  if (pResult != nullptr) *pResult = 0;
  if (tip == nullptr || tip->pszText == nullptr || tip->cchTextMax <= 0) return;
  std::string text = HintText(tip->iItem);
  if (const std::string watch = WatchText(tip->iItem); !watch.empty())
    text += (text.empty() ? "" : "\n") + watch;
  if (text.empty()) return;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(tip->cchTextMax) - 1);
  std::memcpy(tip->pszText, text.data(), length);
  tip->pszText[length] = '\0';
}

void CTarvexView::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  CListBase::OnCustomDraw(pNMHDR, pResult);
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  if (cd == nullptr) return;
  if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
      RowHints(static_cast<int>(cd->nmcd.dwItemSpec)) != 0) {
    cd->clrText = HintColorOn(ListBkColor());
    if (pResult != nullptr) *pResult |= CDRF_NEWFONT;
  }
  DrawWatchMarks(*cd, pResult);
}

LRESULT CTarvexView::OnDeleteRow(WPARAM wParam, LPARAM lParam) {
  const CDeviceRecord* device = RowDevice(static_cast<int>(wParam));
  const LRESULT result = CListBase::OnDeleteItem(wParam, lParam);
  // The record itself stays until the list is emptied, as every record does.
  if (result != 0) WatchRowDeleted(device);
  if (result != 0 && device != nullptr && m_pEngine) m_pEngine->ForgetDevice(device);
  return result;
}
