// What the device list tells beyond a row's texts: the hints on a device (its row drawn in the
// hint colour with a mark on its icon, the sentences as the row's tooltip and, for the focused
// row, in the message pane) and the interface that heard it, as the engine knows them; and
// the view's own not-confirmed mark.
#include <algorithm>
#include <cstring>

#include "devices/DeviceHints.h"
#include "platform/system/Resources.h"
#include "protocol/Subnet.h"
#include "res/ResourceIds.h"
#include "view/CTarvexView.h"

namespace {

// Dark orange on a light background, light orange on a dark one: readable on both, and on
// the sort column's tint.
COLORREF HintColorOn(COLORREF background) {
  const int light =
      299 * GetRValue(background) + 587 * GetGValue(background) + 114 * GetBValue(background);
  return light >= 128000 ? RGB(0xB0, 0x3A, 0x00) : RGB(0xFF, 0xB0, 0x60);
}

// The mark that tells a row has hints without its colour: a square in the hint colour with an
// exclamation mark in the background colour, on the bottom right quarter of the icon.
void DrawHintMark(CDC& dc, const RECT& icon, COLORREF background) {
  const int size =
      std::max(6, static_cast<int>(std::min(icon.right - icon.left, icon.bottom - icon.top) / 2));
  const RECT mark{icon.right - size, icon.bottom - size, icon.right, icon.bottom};
  dc.FillSolidRect(mark, HintColorOn(background));
  const int x = mark.left + size / 2 - 1;
  const int stemEnd = mark.top + size - 3 - size / 8;
  for (int dx = 0; dx < 2; ++dx) {
    dc.DrawLine(POINT{x + dx, mark.top + 1}, POINT{x + dx, stemEnd}, background);
    dc.DrawLine(POINT{x + dx, mark.bottom - 2}, POINT{x + dx, mark.bottom - 1}, background);
  }
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

const CDeviceRecord* CTarvexView::RowDevice(int row) const {
  return reinterpret_cast<const CDeviceRecord*>(ItemDataOf(row));
}

bool CTarvexView::RowQuiet(const CDeviceRecord* device) const {
  return m_pWatched && m_pWatched->IsQuiet(device);
}

unsigned CTarvexView::DeviceHintsOf(const CDeviceRecord& device) const {
  if (!m_pEngine) return 0;
  unsigned hints = m_pEngine->Devices().HintsOf(device);
  // A quiet row's device may be gone or have moved: only rows still heard share an address.
  if ((hints & HINT_DUPLICATE_IP) != 0 && m_pWatched) {
    const std::uint32_t ip = device.IPKey();
    const std::int64_t othersHeard = std::int64_t{m_pEngine->Devices().DevicesAt(ip)} -
                                     m_pWatched->QuietAt(ip) - (RowQuiet(&device) ? 0 : 1);
    if (othersHeard <= 0) hints &= ~HINT_DUPLICATE_IP;
  }
  return hints;
}

unsigned CTarvexView::RowHints(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  if (device == nullptr) return 0;
  return DeviceHintsOf(*device) | (NotConfirmed(device) ? HINT_NOT_CONFIRMED : 0);
}

std::vector<const char*> CTarvexView::HintCodes(int row) const {
  const unsigned hints = RowHints(row);
  std::vector<const char*> codes = DeviceHintCodes(hints & ~HINT_NOT_CONFIRMED);
  if ((hints & HINT_NOT_CONFIRMED) != 0) codes.push_back("not-confirmed");
  return codes;
}

std::string CTarvexView::HintText(int row) const {
  const CDeviceRecord* device = RowDevice(row);
  if (device == nullptr || !m_pEngine) return {};
  std::string text =
      DeviceHintText(DeviceHintsOf(*device), device->IPKey(), Origins().Members(device->HeardOn()));
  if (NotConfirmed(device))
    text += (text.empty() ? "" : "\n") + AfxLoadString(IDS_HINT_NOT_CONFIRMED);
  return text;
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
  const int row = static_cast<int>(cd->nmcd.dwItemSpec);
  if (cd->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
    RECT icon;
    CDC* dc = cd->nmcd.hdc;
    if (dc != nullptr && RowHints(row) != 0 && GetListCtrl().GetItemRect(row, &icon, LVIR_ICON) &&
        icon.right > icon.left && icon.bottom > icon.top)
      DrawHintMark(*dc, icon, ListBkColor());
    return;
  }
  if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && RowHints(row) != 0) {
    cd->clrText = HintColorOn(ListBkColor());
    if (pResult != nullptr) *pResult |= CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT;
  }
  DrawWatchMarks(*cd, pResult);
}

BOOL CTarvexView::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  // The watch hears of selections here too: a view answers a notification once.
  OnRowStateChanged(pNMHDR, pResult);
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  if (pResult != nullptr) *pResult = 0;
  if (change == nullptr || change->iItem < 0 || (change->uChanged & LVIF_STATE) == 0 ||
      (change->uNewState & LVIS_FOCUSED) == 0 || (change->uOldState & LVIS_FOCUSED) != 0)
    return FALSE;
  const std::string hints = OneLine(HintText(change->iItem));
  if (hints.empty()) {
    ClearMessage(m_hintShown);
    m_hintShown.clear();
  } else {
    ShowMessage(hints);
    m_hintShown = hints;
  }
  return FALSE;
}

LRESULT CTarvexView::OnDeleteRow(WPARAM wParam, LPARAM lParam) {
  const CDeviceRecord* device = RowDevice(static_cast<int>(wParam));
  const LRESULT result = CListBase::OnDeleteItem(wParam, lParam);
  // The record itself stays until the engine lets it go; nothing here may know it after.
  if (result != 0) WatchRowDeleted(device);
  if (result != 0) m_notConfirmed.erase(device);
  if (result != 0 && device != nullptr && m_pEngine) m_pEngine->ForgetDevice(device);
  return result;
}
