// What the device list tells beyond a row's texts: the hints on a device (its row drawn in the
// hint colour, the sentences as the row's tooltip), the interface that heard it, and the
// bookkeeping behind them (the replies listed, the rows at each address).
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
  auto it = m_rowsAtAddress.find(device.IPKey());
  return DeviceHints(device.IPKey(), m_origins.Members(device.HeardOn()),
                     it != m_rowsAtAddress.end() ? it->second : 0);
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
  if (device == nullptr) return {};
  return DeviceHintText(DeviceHintsOf(*device), device->IPKey(),
                        m_origins.Members(device->HeardOn()));
}

std::string CTarvexView::InterfaceName(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  const DeviceOrigins::Origin* origin =
      device != nullptr ? m_origins.First(device->HeardOn()) : nullptr;
  return origin != nullptr ? origin->name : std::string();
}

std::string CTarvexView::LocalAddressText(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  const DeviceOrigins::Origin* origin =
      device != nullptr ? m_origins.First(device->HeardOn()) : nullptr;
  if (origin == nullptr || origin->address == 0) return {};
  return AddressPrefixText(origin->address, origin->prefixLength);
}

void CTarvexView::OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* tip = reinterpret_cast<NMLVGETINFOTIPA*>(pNMHDR);
  if (pResult != nullptr) *pResult = 0;
  if (tip == nullptr || tip->pszText == nullptr || tip->cchTextMax <= 0) return;
  const std::string text = HintText(tip->iItem);
  if (text.empty()) return;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(tip->cchTextMax) - 1);
  std::memcpy(tip->pszText, text.data(), length);
  tip->pszText[length] = '\0';
}

void CTarvexView::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  CListBase::OnCustomDraw(pNMHDR, pResult);
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
  if (cd == nullptr || cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  if (RowHints(static_cast<int>(cd->nmcd.dwItemSpec)) == 0) return;
  cd->clrText = HintColorOn(ListBkColor());
  if (pResult != nullptr) *pResult |= CDRF_NEWFONT;
}

LRESULT CTarvexView::OnDeleteRow(WPARAM wParam, LPARAM lParam) {
  const CDeviceRecord* device = RowDevice(static_cast<int>(wParam));
  const LRESULT result = CListBase::OnDeleteItem(wParam, lParam);
  // The record itself stays until the list is emptied, as every record does.
  if (result != 0 && device != nullptr) {
    m_replies.Forget(device);
    CountAddress(device->IPKey(), -1);
  }
  return result;
}

void CTarvexView::CountAddress(std::uint32_t ip, int delta) {
  std::uint32_t& rows = m_rowsAtAddress[ip];
  const std::uint32_t before = rows;
  rows = delta > 0 ? rows + 1 : (rows > 0 ? rows - 1 : 0);
  const bool duplicate = rows > 1;
  if (rows == 0) m_rowsAtAddress.erase(ip);
  // Every row at ip gains or loses its duplicate-ip hint: rare enough to repaint the list.
  if ((before > 1) != duplicate) Invalidate(FALSE);
}

void CTarvexView::ForgetListedDevices() {
  m_replies.Clear();
  m_origins.Clear();
  m_rowsAtAddress.clear();
}
