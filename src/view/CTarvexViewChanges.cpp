// What the window tells of the changes its commands sent: a datagram the system did not take,
// how many changes the re-scan confirmed (the message pane), each one it did not (a message
// box, and a not-confirmed mark on its row until the list is next emptied), and a command log
// that cannot be written.
#include <algorithm>

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CStatusBar.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "protocol/AddressText.h"
#include "res/ResourceIds.h"
#include "text/Placeholders.h"
#include "view/CTarvexView.h"

namespace {

// Fills the settings template with the dotted texts of address, mask and gateway in that order;
// both what was asked and what a device now shows go through it, so the two read alike in one
// line.
std::string SettingsText(const BYTE ip[4], const BYTE mask[4], const BYTE gateway[4]) {
  return FillPlaceholders(AfxLoadString(IDS_SETTINGS_TEXT),
                          {IPAddressText(ip), IPAddressText(mask), IPAddressText(gateway)});
}

std::string MacText(const BYTE mac[6]) {
  return FillPlaceholders(AfxLoadString(IDS_MAC_TEXT), {MACAddressText(mac)});
}

// The change a command asked for, by kind: Address and Mac carry values, while Reset and Firmware
// carry none and get fixed sentences.
std::string AskedText(const ExpectedChange& change) {
  switch (change.kind) {
    case ChangeKind::Address:
      return SettingsText(change.ip, change.mask, change.gateway);
    case ChangeKind::Mac:
      return MacText(change.mac);
    case ChangeKind::Reset:
      return AfxLoadString(IDS_ASKED_RESET);
    case ChangeKind::Firmware:
      return AfxLoadString(IDS_ASKED_FIRMWARE);
  }
  // A kind outside the four cases gives empty text.
  return {};
}

// What the device answered in the re-scan: Reset and Firmware have no value to compare, so the
// line gives the name and version it answers with.
std::string ShowsText(const CheckedChange& checked) {
  const DeviceTarget& now = checked.now;
  switch (checked.change.kind) {
    case ChangeKind::Address:
      return SettingsText(now.ip, now.mask, now.gateway);
    case ChangeKind::Mac:
      return MacText(now.mac);
    case ChangeKind::Reset:
    case ChangeKind::Firmware:
      return FillPlaceholders(AfxLoadString(IDS_ANSWERS_AS_BEFORE), {now.name, now.version});
  }
  return {};
}

// One line of the message box per unconfirmed change: a device not heard in the re-scan gets the
// two-field silent sentence, while one heard also gets what it shows as a third field.
std::string NotConfirmedLine(const CheckedChange& checked) {
  const std::string& device = checked.change.before.label;
  const std::string asked = AskedText(checked.change);
  if (!checked.seen)
    return FillPlaceholders(AfxLoadString(IDS_NOT_CONFIRMED_SILENT), {device, asked});
  return FillPlaceholders(AfxLoadString(IDS_NOT_CONFIRMED_SHOWS),
                          {device, asked, ShowsText(checked)});
}

// "A, B and 2 more": the devices a message names, a few of them.
std::string DeviceNames(const std::vector<std::string>& labels) {
  // With five labels the text is the first three joined by ", ", then the more sentence filled
  // with "2"; no labels give empty text.
  constexpr std::size_t kNamed = 3;
  std::string text;
  for (std::size_t k = 0; k < labels.size() && k < kNamed; ++k)
    text += (k == 0 ? "" : ", ") + labels[k];
  if (labels.size() > kNamed)
    text +=
        FillPlaceholders(AfxLoadString(IDS_CHANGES_MORE), {std::to_string(labels.size() - kNamed)});
  return text;
}

}  // namespace

void CTarvexView::ShowStandingMessage(const std::string& text) {
  if (CFrameWnd* frame = GetParentFrame()) frame->SetStandingMessage(text);
}

// A datagram that was sent adds its device to m_checking, which OnChangesChecked clears; one that
// was not sent gets a message box instead, with a fallback reason when the report gives none.
void CTarvexView::OnCommandSent(const CommandReport& report) {
  if (report.sent) {
    // Until the re-scan has checked it, the message pane says that it is being checked.
    const std::string& label = report.target.label;
    // A device sent a second change before the re-scan is named only once.
    if (std::find(m_checking.begin(), m_checking.end(), label) == m_checking.end())
      m_checking.push_back(label);
    ShowStandingMessage(
        FillPlaceholders(AfxLoadString(IDS_CHANGES_CHECKING), {DeviceNames(m_checking)}));
    return;
  }
  const std::string why = report.why.empty() ? AfxLoadString(IDS_SEND_FAILED_UNKNOWN) : report.why;
  AfxMessageBox(FillPlaceholders(AfxLoadString(IDS_SEND_FAILED), {report.target.label, why}),
                MB_ICONEXCLAMATION);
}

void CTarvexView::OnChangesChecked(const std::vector<CheckedChange>& checked) {
  // An empty result leaves the checking message and m_checking as they are.
  if (checked.empty()) return;
  std::string lines;
  std::size_t confirmed = 0;
  std::unordered_set<std::string> shown;  // devices that answered otherwise than asked
  std::vector<std::string> took;
  std::vector<std::string> didNot;
  // Every pending device counts as checked by this re-scan, confirmed or not.
  m_checking.clear();
  for (const CheckedChange& c : checked) {
    if (c.result == ChangeResult::Verified) {
      ++confirmed;
      took.push_back(c.change.before.label);
      continue;
    }
    didNot.push_back(c.change.before.label);
    // Changes marked toldByAsker still count as not taken, but get no line in the message box.
    if (!c.change.toldByAsker) lines += (lines.empty() ? "" : "\n") + NotConfirmedLine(c);
    // The key has the same form MarkNotConfirmed builds, address text, a blank, then MAC text,
    // taken from what the device answered now; a device not heard has nothing to match a row.
    if (c.seen) shown.insert(IPAddressText(c.now.ip) + ' ' + MACAddressText(c.now.mac));
  }
  // With three changes checked and two verified, count is "2" and total is "3".
  const std::string count = std::to_string(confirmed);
  const std::string total = std::to_string(checked.size());
  // The outcome names the devices and stays until the user's next command.
  std::string outcome = FillPlaceholders(AfxLoadString(IDS_CHANGES_CONFIRMED), {count, total});
  if (!didNot.empty())
    outcome += FillPlaceholders(AfxLoadString(IDS_CHANGES_NOT_TAKEN), {DeviceNames(didNot)});
  if (!took.empty())
    outcome += FillPlaceholders(AfxLoadString(IDS_CHANGES_TAKEN), {DeviceNames(took)});
  ShowStandingMessage(outcome);
  if (!shown.empty()) {
    MarkNotConfirmed(shown);
    Invalidate(FALSE);
  }
  // The message box appears only when some change was not confirmed and its command did not
  // already tell about it.
  if (lines.empty()) return;
  AfxMessageBox(FillPlaceholders(AfxLoadString(IDS_CHANGES_NOT_CONFIRMED), {count, total, lines}),
                MB_ICONEXCLAMATION);
}

void CTarvexView::OnCommandLogFailed(const std::string& why) {
  AfxMessageBox(FillPlaceholders(AfxLoadString(IDS_COMMAND_LOG_FAILED), {why}), MB_ICONEXCLAMATION);
}

// A single pass over the list: rows without a record are skipped, and every row whose address and
// MAC match gets marked, so duplicates are all marked. Marks are only added here and are removed
// per row or when the list is emptied.
void CTarvexView::MarkNotConfirmed(const std::unordered_set<std::string>& shown) {
  CListCtrl& list = GetListCtrl();
  std::string key;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    const CDeviceRecord* device = RowDevice(row);
    if (device == nullptr) continue;
    key.assign(device->FieldView(CDeviceRecord::IP_ADDRESS));
    key += ' ';
    key.append(device->FieldView(CDeviceRecord::MAC_ADDRESS));
    if (shown.count(key) != 0) m_notConfirmed.insert(device);
  }
}

// An empty set marks nothing and triggers no repaint.
void CTarvexView::MarkChangesNotConfirmed(const std::unordered_set<std::string>& shown) {
  if (shown.empty()) return;
  MarkNotConfirmed(shown);
  Invalidate(FALSE);
}

bool CTarvexView::NotConfirmed(const CDeviceRecord* device) const {
  return m_notConfirmed.count(device) != 0;
}

void CTarvexView::ShowMessage(const std::string& text) {
  // Pane 0 is the message pane; without a frame or bar nothing is shown.
  if (CFrameWnd* frame = GetParentFrame())
    if (CStatusBar* bar = frame->GetMessageBar()) bar->SetPaneText(0, text, TRUE);
}

void CTarvexView::ClearMessage(const std::string& old) {
  // A prompt or message shown since stays.
  CFrameWnd* frame = GetParentFrame();
  CStatusBar* bar = frame != nullptr ? frame->GetMessageBar() : nullptr;
  // An empty old text never clears the pane, and neither does any text shown since.
  if (bar != nullptr && !old.empty() && bar->GetPaneText(0) == old)
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}
