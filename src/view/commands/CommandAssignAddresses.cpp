// Assign Addresses: the selected devices get addresses from a first one on, by the plan engine
// that the command line's plan and apply use. Preview fills the table (device, MAC, address now,
// address after, and why a line is refused or warned of), skipping addresses already listed;
// Assign recomputes it and sends only what the user last saw: one password for all, the undo
// plan written first (nothing is sent without it), the datagrams paced while the status tells
// how far it is, then the result of each device as the window checks any change.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <unordered_set>

#include "dialogs/CAssignAddressesDlg.h"
#include "dialogs/CInputPasswordDlg.h"
#include "engine/AddressPlanner.h"
#include "engine/PlanRun.h"
#include "engine/PlanWriter.h"
#include "engine/StateFiles.h"
#include "export/ExportFile.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "protocol/AddressRules.h"
#include "protocol/AddressText.h"
#include "text/Placeholders.h"
#include "view/CTarvexView.h"
#include "view/commands/CommandSupport.h"

namespace {

std::string Text(UINT id, std::initializer_list<std::string_view> args = {}) {
  return FillPlaceholders(AfxLoadString(id), args);
}

class AssignAddresses final : private RunTimer, private RunProgress {
 public:
  explicit AssignAddresses(CTarvexView& view) : m_view(view), m_dlg(&view) {}
  ~AssignAddresses() {
    m_run.reset();
    if (m_ownLog) m_view.Engine().SetCommandLog(nullptr);
  }
  AssignAddresses(const AssignAddresses&) = delete;
  AssignAddresses& operator=(const AssignAddresses&) = delete;

  void Run();

 private:
  struct Planned {
    MacBytes mac;
    std::uint32_t ip;
    bool operator==(const Planned& o) const { return mac == o.mac && ip == o.ip; }
  };

  void StartRunTimer(unsigned ms) override { m_dlg.SetTimer(CAssignAddressesDlg::TIMER_RUN, ms); }
  void StopRunTimer() override { m_dlg.KillTimer(CAssignAddressesDlg::TIMER_RUN); }
  void OnRunSent(std::size_t sent, std::size_t total) override {
    m_dlg.ShowStatus(Text(IDS_ASSIGN_SENDING, {std::to_string(sent), std::to_string(total)}));
  }
  void OnRunChecking(int discovery, int most) override {
    m_dlg.ShowStatus(Text(IDS_ASSIGN_CHECKING, {std::to_string(discovery), std::to_string(most)}));
  }
  void OnRunFinished() override;

  // Fills the table from the fields; false when nothing can be sent (the status says why).
  bool Preview();
  // The devices and addresses the table shows.
  std::vector<Planned> Shown() const;
  void Assign();
  bool Close();
  bool WriteUndo(std::string& path);

  CTarvexView& m_view;
  CAssignAddressesDlg m_dlg;
  std::vector<DeviceTarget> m_chosen;
  PlanCheck m_check;
  std::vector<Planned> m_shown;  // what the last preview showed
  std::unique_ptr<PlanRun> m_run;
  CommandLog m_log;
  std::string m_endStatus;  // what the dialog said when the run ended
  bool m_ownLog = false;
};

void AssignAddresses::Run() {
  CommandSupport rows(m_view);
  DeviceEngine& engine = m_view.Engine();
  // The devices whose rows were selected when the command started (a reply sorted in while
  // the dialog is open changes nothing of them), each once.
  for (const CommandSupport::Chosen& chosen : rows.ChosenDevices()) {
    if (chosen.device == nullptr) continue;
    DeviceTarget target = engine.TargetOf(*chosen.device);
    const bool twice = std::any_of(
        m_chosen.begin(), m_chosen.end(),
        [&](const DeviceTarget& other) { return std::memcmp(other.mac, target.mac, 6) == 0; });
    if (!twice) m_chosen.push_back(std::move(target));
  }
  if (m_chosen.empty()) return;
  // The network of the first device chosen, as a start; the first address is the user's.
  // The gateway starts blank: a factory gateway lies outside the network the user is about to
  // give, and every line would warn of it.
  m_dlg.m_strMask = IPAddressText(m_chosen.front().mask);
  m_dlg.m_onPreview = [this] {
    Preview();
    m_shown = Shown();
  };
  m_dlg.m_onAssign = [this] { Assign(); };
  m_dlg.m_onTimer = [this] {
    if (m_run) m_run->OnTimer();
  };
  m_dlg.m_onClose = [this] { return Close(); };
  m_dlg.DoModal();
}

std::vector<AssignAddresses::Planned> AssignAddresses::Shown() const {
  std::vector<Planned> shown;
  for (const PlannedDevice& d : m_check.devices) {
    Planned p{};
    std::memcpy(p.mac.data(), d.before.mac, 6);
    p.ip = HostOrder(d.ip);
    shown.push_back(p);
  }
  return shown;
}

bool AssignAddresses::Preview() {
  // A preview that cannot be made leaves no older one behind to be taken for it.
  m_check = PlanCheck{};
  m_dlg.ShowRows({});
  DWORD first = 0, mask = 0, gateway = 0;
  if (!m_dlg.GetAddresses(first, mask, gateway)) {
    m_dlg.ShowStatus(Text(IDS_ASSIGN_FIELDS));
    return false;
  }
  if (mask == 0 || !MaskIsContiguous(mask)) {
    const AddressProblem problem =
        mask == 0 ? AddressProblem::ZeroMask : AddressProblem::MaskNotContiguous;
    m_dlg.ShowStatus(Text(IDS_ASSIGN_REFUSED, {AddressProblemText(problem, first, mask)}));
    return false;
  }
  const DeviceEngine& engine = m_view.Engine();
  std::vector<DeviceTarget> listed;
  for (const CDeviceRecord* d : engine.Devices().Listed()) listed.push_back(engine.TargetOf(*d));
  const AddressRange range{first, first | ~mask};
  const RangePlan plan = PlanRange(m_chosen, listed, range, mask, gateway);
  if (!plan.error.empty()) {
    m_dlg.ShowStatus(Text(IDS_ASSIGN_REFUSED, {plan.error}));
    return false;
  }
  m_check = CheckPlan(plan.entries, engine);
  std::vector<CAssignAddressesDlg::Row> rows;
  std::size_t changes = 0;
  for (const PlannedDevice& d : m_check.devices) {
    std::string note = d.refusal;
    for (const std::string& warning : d.warnings) note += (note.empty() ? "" : "; ") + warning;
    rows.push_back({d.before.name, MACAddressText(d.before.mac),
                    d.found ? IPAddressText(d.before.ip) : std::string(),
                    d.found ? IPAddressText(d.ip) : std::string(), note});
    if (d.Changes()) ++changes;
  }
  m_dlg.ShowRows(rows);
  if (m_check.Refused()) {
    m_dlg.ShowStatus(Text(IDS_ASSIGN_REFUSED, {m_check.refusals.front()}));
    return false;
  }
  m_dlg.ShowStatus(Text(IDS_ASSIGN_PREVIEWED,
                        {std::to_string(m_check.devices.size()), std::to_string(changes)}));
  return true;
}

void AssignAddresses::Assign() {
  if (m_run) return;
  const std::vector<Planned> seen = m_shown;
  const bool good = Preview();
  m_shown = Shown();
  if (!good) return;
  // Only what the user has seen is sent.
  if (m_shown != seen) {
    m_dlg.ShowStatus(Text(IDS_ASSIGN_PREVIEW_CHANGED));
    return;
  }
  std::size_t changes = 0;
  for (const PlannedDevice& d : m_check.devices) changes += d.Changes() ? 1 : 0;
  if (changes == 0) return;

  CInputPasswordDlg password(&m_dlg);
  // Its title and first lines say what the password is for, as a device's prompt names it.
  password.m_device.name = "Assign Addresses";
  password.m_device.addresses =
      std::to_string(changes) + (changes == 1 ? " device to change" : " devices to change");
  if (password.DoModal() != IDOK) {
    m_dlg.ShowStatus(Text(IDS_ASSIGN_NOT_SENT));
    return;
  }
  std::string path;
  if (!WriteUndo(path)) return;
  m_dlg.ShowUndoFile(Text(IDS_ASSIGN_UNDO_FILE, {path}));
  DeviceEngine& engine = m_view.Engine();
  if (engine.GetCommandLog() == nullptr) {
    engine.SetCommandLog(&m_log);
    m_ownLog = true;
  }
  RunTimer& timer = *this;
  RunProgress& progress = *this;
  m_run = std::make_unique<PlanRun>(engine, timer, progress, m_check.devices);
  m_dlg.SetRunning(true);
  m_run->Start(std::move(password.m_strPassword));
  SecureWipe(password.m_strPassword);
}

bool AssignAddresses::WriteUndo(std::string& path) {
  path = DefaultUndoPath(std::time(nullptr));
  int error = path.empty() ? ENOENT : 0;
  if (error == 0 && !MakeFolders(path.substr(0, path.rfind('/')))) error = errno;
  if (error == 0) error = WriteWholeFile(path, WritePlan(UndoEntries(m_check.devices)));
  if (error == 0) return true;
  const std::string text =
      Text(IDS_ASSIGN_UNDO_FAILED,
           {path.empty() ? "~/.local/state/lanorix" : path, std::strerror(error)});
  m_dlg.ShowStatus(text);
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  return false;
}

void AssignAddresses::OnRunFinished() {
  const std::vector<DeviceOutcome>& outcomes = m_run->Outcomes();
  std::size_t verified = 0;
  std::size_t changed = 0;
  // The devices that did not take their change come first, so that none is missed below a
  // long list of verified ones.
  std::vector<std::size_t> order(outcomes.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto failed = [&](std::size_t k) {
    return outcomes[k].device.Changes() && outcomes[k].result != Outcome::Verified;
  };
  std::stable_partition(order.begin(), order.end(), failed);
  std::vector<CAssignAddressesDlg::Row> rows;
  std::string failedNames;
  std::unordered_set<std::string> sentUnconfirmed;
  for (std::size_t k : order) {
    const DeviceOutcome& o = outcomes[k];
    if (o.device.Changes()) ++changed;
    if (o.result == Outcome::Verified) ++verified;
    std::string text = OutcomeCode(o.result);
    if (!o.detail.empty()) text += ": " + o.detail;
    const PlannedDevice& d = o.device;
    rows.push_back({d.before.name, MACAddressText(d.before.mac),
                    d.found ? IPAddressText(d.before.ip) : std::string(),
                    d.found ? IPAddressText(d.ip) : std::string(), text});
    if (!failed(k)) continue;
    failedNames += (failedNames.empty() ? "" : ", ") + d.before.name + " (" +
                   MACAddressText(d.before.mac) + ")";
    if (m_run->SentTo(k))
      sentUnconfirmed.insert(IPAddressText(d.before.ip) + ' ' + MACAddressText(d.before.mac));
  }
  m_dlg.ShowRows(rows);
  std::string status = Text(IDS_ASSIGN_DONE, {std::to_string(verified), std::to_string(changed)});
  if (!failedNames.empty()) status += Text(IDS_ASSIGN_FAILED_DEVICES, {failedNames});
  m_dlg.ShowStatus(status);
  m_endStatus = status;
  m_dlg.SetAssigned();
  // A device that was sent its change and not seen with it may have taken it: its row is
  // marked, not left to look as it was.
  m_view.MarkChangesNotConfirmed(sentUnconfirmed);
  if (m_ownLog) m_view.Engine().SetCommandLog(nullptr);
  m_ownLog = false;
}

bool AssignAddresses::Close() {
  if (!m_run || m_run->Finished()) return true;
  if (AfxMessageBox(Text(IDS_ASSIGN_STOP_ASK), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  // Stopped, the dialog shows what is known; the next Close closes it.
  m_run->Stop();
  m_dlg.ShowStatus(m_endStatus + " " + Text(IDS_ASSIGN_STOPPED));
  return false;
}

}  // namespace

void CTarvexView::OnAssignAddresses() {
  AssignAddresses command(*this);
  command.Run();
}
