// View > Keep Watching: every 10 seconds a discovery that keeps the list (the engine's
// Rediscover), so a device that went quiet keeps its row, greyed, with when it was last seen in
// its tooltip; a row that comes from the first watched discovery on is marked until selected.
// A Refresh empties the list as always and its rows are the new starting point. The profile
// remembers it only when the user turns it on; turned off, it is removed from there again.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "res/ResourceIds.h"
#include "text/Placeholders.h"
#include "view/CTarvexView.h"

namespace {

constexpr char kSection[] = "Settings";
constexpr char kEntry[] = "KeepWatching";

std::uint64_t NowMs() {
  TimerService* timers = AfxServices().timers;
  return timers != nullptr ? timers->NowMs() : 0;
}

// share of a (0 to 256) mixed with b, channel by channel.
COLORREF Mix(COLORREF a, COLORREF b, int share) {
  auto channel = [share](int x, int y) { return (x * share + y * (256 - share)) / 256; };
  return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
             channel(GetBValue(a), GetBValue(b)));
}

// The relative luminance of a colour and the contrast ratio of two, as WCAG 2 defines them.
double Luminance(COLORREF c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) +
         0.0722 * linear(GetBValue(c));
}
double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A quiet row's text goes halfway to the background, or less far where that would read below
// 4.5:1 (a hint's colour is nearer the background than plain text is); a new row's background
// is a quarter green. Both readable on light and dark backgrounds, the sort column's tint
// included.
COLORREF QuietText(COLORREF text, COLORREF background) {
  constexpr double kReadable = 4.5;
  for (int share = 128; share < 256; share += 4) {
    const COLORREF mixed = Mix(text, background, share);
    if (ContrastRatio(mixed, background) >= kReadable) return mixed;
  }
  return text;
}
COLORREF NewBackground(COLORREF background) {
  return Mix(RGB(0x2E, 0xA0, 0x43), background, 64);
}

}  // namespace

void CTarvexView::RestoreWatching() {
  BYTE* value = nullptr;
  UINT bytes = 0;
  CWinApp* app = AfxGetApp();
  if (app == nullptr || !app->GetProfileBinary(kSection, kEntry, &value, &bytes)) return;
  const bool on = bytes == 1 && value[0] == 1;
  delete[] value;
  if (on) StartWatching();
}

void CTarvexView::OnViewKeepWatching() {
  if (m_pWatched)
    StopWatching();
  else
    StartWatching();
  RememberWatching(m_pWatched != nullptr);
}

void CTarvexView::OnUpdateViewKeepWatching(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_pWatched ? 1 : 0);
}

void CTarvexView::StartWatching() {
  if (m_pWatched) return;
  m_pWatched = std::make_unique<WatchedRows>();
  const std::uint64_t now = NowMs();
  const std::time_t wall = std::time(nullptr);
  for (int row = 0; row < GetListCtrl().GetItemCount(); ++row)
    if (const CDeviceRecord* device = RowDevice(row))
      m_pWatched->Heard(device, device->IPKey(), now, wall);
  m_pWatched->StartRound(now);
  SetTimer(TIMER_WATCH, static_cast<UINT>(WatchedRows::INTERVAL_MS), nullptr);
}

void CTarvexView::StopWatching() {
  KillTimer(TIMER_WATCH);
  m_pWatched.reset();
  Invalidate(FALSE);
  if (m_pEngine) ShowOnlineCount(m_pEngine->Socket().m_nOnlineCount);
}

void CTarvexView::RememberWatching(bool on) {
  ProfileStore* profile = AfxServices().profile;
  if (profile == nullptr) return;
  const int error = profile->WriteBinary(
      kSection, kEntry, on ? std::vector<std::uint8_t>{1} : std::vector<std::uint8_t>{});
  if (error == 0) return;
  // It works all the same until the program ends.
  AfxMessageBox(FillPlaceholders(AfxLoadString(IDS_WATCH_NOT_REMEMBERED),
                                 {profile->Where(), std::strerror(error)}),
                MB_ICONEXCLAMATION);
}

void CTarvexView::OnWatchTick() {
  if (!m_pWatched || !m_pEngine) return;
  if (m_pWatched->Sweep(NowMs())) {
    DropOldQuietRows();
    Invalidate(FALSE);
    ShowOnlineCount(WatchedOnline());
  }
  // The records of rows that went are let go here, where no list of them is being walked.
  m_pEngine->ReleaseForgotten();
  // A command's check runs its course: no round cuts its discovery short or starts before the
  // re-scan that checks it; the next tick tries again.
  if (m_pEngine->ChangesPending()) return;
  // Rows that come from now on are news.
  m_pWatched->MarkNewRows(true);
  m_pWatched->StartRound(NowMs());
  // A port that another program took in between is told once (the port message), not every
  // interval: the watch stops, as if turned off for now; the profile keeps what the user chose.
  if (!m_pEngine->Rediscover(DeviceEngine::ListHandling::Keep)) StopWatching();
}

void CTarvexView::DropOldQuietRows() {
  const std::vector<const void*> old = m_pWatched->QuietBeyond(WatchedRows::MAX_QUIET_ROWS);
  if (old.empty()) return;
  const std::unordered_set<const void*> dropped(old.begin(), old.end());
  CListCtrl& list = GetListCtrl();
  for (int row = list.GetItemCount() - 1; row >= 0; --row)
    if (dropped.count(RowDevice(row)) != 0) list.DeleteItem(row);
}

void CTarvexView::ReplaceRowsOfSameDevice(CDeviceRecord* const* devices, std::size_t count) {
  // A device is one row, known by its MAC address: a reply that changed replaces the row of
  // the one heard before. Rows heard in this round stay: devices that share a MAC address
  // (fresh from the factory) answer together and each keeps its row.
  std::unordered_map<std::string_view, const CDeviceRecord*> byMac;
  for (std::size_t i = 0; i < count; ++i)
    byMac.emplace(devices[i]->FieldView(CDeviceRecord::MAC_ADDRESS), devices[i]);
  CListCtrl& list = GetListCtrl();
  for (int row = list.GetItemCount() - 1; row >= 0; --row) {
    const CDeviceRecord* old = RowDevice(row);
    if (old == nullptr || m_pWatched->HeardThisRound(old)) continue;
    auto it = byMac.find(old->FieldView(CDeviceRecord::MAC_ADDRESS));
    if (it == byMac.end() || it->second == old) continue;
    m_pWatched->TakeOver(old, it->second);
    list.DeleteItem(row);
  }
}

void CTarvexView::WatchHeard(const CDeviceRecord& device) {
  // A repeat of a reply whose row was replaced in the same read has no row to note.
  if (!m_pWatched || !m_pWatched->Knows(&device)) return;
  if (m_pWatched->Heard(&device, device.IPKey(), NowMs(), std::time(nullptr))) {
    Invalidate(FALSE);
    ShowOnlineCount(WatchedOnline());
  }
}

std::int32_t CTarvexView::WatchedOnline() const {
  return m_pWatched ? static_cast<std::int32_t>(m_pWatched->Count() - m_pWatched->QuietCount()) : 0;
}

// The notifications carry the list extension's own item data: a row's device is read by its
// index.
BOOL CTarvexView::OnRowInserted(NMHDR* pNMHDR, LRESULT*) {
  const auto* row = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  if (m_pWatched && row != nullptr)
    if (const CDeviceRecord* device = RowDevice(row->iItem))
      m_pWatched->Heard(device, device->IPKey(), NowMs(), std::time(nullptr));
  return FALSE;
}

BOOL CTarvexView::OnRowStateChanged(NMHDR* pNMHDR, LRESULT*) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  if (!m_pWatched || change == nullptr) return FALSE;
  const bool selected =
      (change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0;
  if (!selected) return FALSE;
  // Item -1: every row at once.
  if (change->iItem < 0)
    m_pWatched->Selected(nullptr);
  else if (const CDeviceRecord* device = RowDevice(change->iItem))
    m_pWatched->Selected(device);
  return FALSE;
}

void CTarvexView::WatchRowDeleted(const CDeviceRecord* device) {
  if (m_pWatched && device != nullptr) m_pWatched->Forget(device);
}

void CTarvexView::WatchListEmptied() {
  // A Refresh, or a device command's re-scan: the rows that come next are the starting point.
  if (!m_pWatched) return;
  m_pWatched->Clear();
  m_pWatched->MarkNewRows(false);
}

void CTarvexView::DrawWatchMarks(NMLVCUSTOMDRAW& cd, LRESULT* pResult) const {
  if (!m_pWatched || pResult == nullptr) return;
  const CDeviceRecord* device = RowDevice(static_cast<int>(cd.nmcd.dwItemSpec));
  if (cd.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    const bool quiet = m_pWatched->IsQuiet(device);
    const bool isNew = m_pWatched->IsNew(device);
    if (quiet) cd.clrText = QuietText(cd.clrText, ListBkColor());
    if (isNew) cd.clrTextBk = NewBackground(ListBkColor());
    if (quiet || isNew) *pResult |= CDRF_NEWFONT;
  } else if (cd.nmcd.dwDrawStage == CDDS_SUBITEMPREPAINT && (*pResult & CDRF_NEWFONT) != 0 &&
             m_pWatched->IsNew(device)) {
    // The sort column's tint set the cell's background anew.
    cd.clrTextBk = NewBackground(cd.clrTextBk);
  }
}

std::string CTarvexView::WatchText(int row) const {
  return m_pWatched ? m_pWatched->Text(RowDevice(row)) : std::string();
}
