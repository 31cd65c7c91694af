// lanorix plan --range FIRST-LAST: one discovery, then a plan on standard output for the
// devices that --only-ip and --only-model choose (all when neither is given), in MAC order,
// each given the next free address of the range (AddressPlanner). Too few addresses, or no
// device chosen, prints no plan.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cli/DiscoveryOptions.h"
#include "cli/EngineHost.h"
#include "cli/Subcommands.h"
#include "engine/AddressPlanner.h"
#include "engine/PlanCheck.h"
#include "engine/PlanWriter.h"
#include "protocol/AddressRules.h"
#include "protocol/TypedAddress.h"

namespace cli {
namespace {

// Empty both when the option is absent and when its text does not parse. The value is compared
// against HostOrder of a device's address.
std::optional<std::uint32_t> AddressOption(const Invocation& in, const char* option) {
  std::uint32_t value = 0;
  if (in.Has(option) && ParseTypedIPAddress(in.Value(option), value)) return value;
  return std::nullopt;
}

// Only two engine events matter here, and each one ends the event loop. The status passed to Exit
// is what loop->Run() returns in RunPlan.
class PlanObserver final : public DeviceObserver {
 public:
  explicit PlanObserver(const Invocation& invocation) : m_invocation(invocation) {}
  // Must be set before discovery ends, because WritePlanOf dereferences m_engine.
  void SetEngine(DeviceEngine* engine) { m_engine = engine; }

  void OnPortUnavailable(const std::string& message) override {
    std::fprintf(stderr, "lanorix: %s\n", message.c_str());
    Finish(kExitCannotRun);
  }
  void OnDiscoveryEnded(std::uint64_t lost) override {
    if (lost > 0)
      std::fprintf(stderr, "lanorix: %s\n", DeviceEngine::LostRepliesMessage(lost).c_str());
    Finish(WritePlanOf());
  }

 private:
  // Both filters must hold when both are given. For example, --only-model 3 alone keeps every
  // listed device whose model is 3, whatever its address. The chosen devices and the full listed
  // set both go to PlanRange.
  int WritePlanOf() {
    std::vector<DeviceTarget> listed;
    for (const CDeviceRecord* d : m_engine->Devices().Listed())
      listed.push_back(m_engine->TargetOf(*d));
    const std::optional<std::uint32_t> onlyIp = AddressOption(m_invocation, "--only-ip");
    const bool byModel = m_invocation.Has("--only-model");
    // byModel is read separately, so model 0 can still be asked for explicitly rather than being
    // confused with the default.
    const unsigned model = m_invocation.Number("--only-model", 0);
    std::vector<DeviceTarget> chosen;
    for (const DeviceTarget& d : listed)
      if ((!onlyIp || HostOrder(d.ip) == *onlyIp) && (!byModel || d.model == model))
        chosen.push_back(d);
    if (chosen.empty()) {
      std::fprintf(stderr, "lanorix: no device to plan for: %zu listed, none chosen\n",
                   listed.size());
      return kExitUnconfirmed;
    }
    AddressRange range;
    ParseAddressRange(m_invocation.Value("--range"), range);
    const RangePlan plan = PlanRange(chosen, listed, range, AddressOption(m_invocation, "--mask"),
                                     AddressOption(m_invocation, "--gateway"));
    if (!plan.error.empty()) {
      std::fprintf(stderr, "lanorix: %s; no plan written\n", plan.error.c_str());
      return kExitRefused;
    }
    const std::string text = WritePlan(plan.entries);
    // The plan counts as written only when every byte is accepted and the flush succeeds. errno
    // from whichever call failed is reported.
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!written) {
      std::fprintf(stderr, "lanorix: the plan could not be written: %s\n", std::strerror(errno));
      return kExitCannotWrite;
    }
    return kExitOk;
  }
  // Without an installed loop, nothing happens and the status is dropped.
  void Finish(int status) {
    if (EventLoop* loop = AfxServices().loop) loop->Exit(status);
  }

  const Invocation& m_invocation;
  DeviceEngine* m_engine = nullptr;
};

}  // namespace

int RunPlan(const Invocation& invocation) {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return kExitCannotRun;
  PlanObserver observer(invocation);
  EngineHost host(observer);
  observer.SetEngine(&host.Engine());
  host.Engine().SetDiscoveryTiming(DiscoveryTimingOf(invocation));
  if (ProgressWanted(invocation)) host.ShowProgress();
  if (!host.Engine().Refresh()) return kExitCannotRun;
  return loop->Run();
}

}  // namespace cli
