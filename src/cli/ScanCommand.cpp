#include "cli/ScanCommand.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cli/DeviceListText.h"
#include "cli/DiscoveryOptions.h"
#include "cli/EngineHost.h"
#include "platform/system/DatagramSocket.h"

namespace cli {
namespace {

// Prints the list when the discovery window closes and ends the event loop.
class ScanObserver final : public DeviceObserver {
 public:
  explicit ScanObserver(ExportFormat format) : m_format(format) {}
  void SetEngine(DeviceEngine* engine) { m_engine = engine; }

  void OnPortUnavailable(const std::string& message) override {
    std::fprintf(stderr, "lanorix: %s\n", message.c_str());
    Finish(kExitCannotRun);
  }
  void OnDiscoveryEnded(std::uint64_t lost) override {
    const std::string text = DeviceListText(m_engine->Devices(), m_format);
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    const int error = errno;
    if (lost > 0)
      std::fprintf(stderr, "lanorix: %s\n", DeviceEngine::LostRepliesMessage(lost).c_str());
    // A reader that went ends the scan as SIGPIPE would, without a word, as with any filter.
    if (!written && error == EPIPE) {
      Finish(128 + SIGPIPE);
      return;
    }
    if (!written) {
      std::fprintf(stderr, "lanorix: the device list could not be written: %s\n",
                   std::strerror(error));
      Finish(kExitCannotWrite);
      return;
    }
    Finish(kExitOk);
  }

 private:
  void Finish(int status) {
    if (EventLoop* loop = AfxServices().loop) loop->Exit(status);
  }

  ExportFormat m_format;
  DeviceEngine* m_engine = nullptr;
};

// The indexes of the interfaces named; false (said on standard error) for a name that no
// interface that is up has.
bool InterfacesNamed(const std::vector<std::string>& names, std::vector<int>& indexes) {
  if (names.empty()) return true;
  const std::vector<NetworkInterface> present = ListNetworkInterfaces();
  for (const std::string& name : names) {
    const auto it =
        std::find_if(present.begin(), present.end(),
                     [&name](const NetworkInterface& i) { return i.name == name && i.up; });
    if (it == present.end()) {
      std::fprintf(stderr, "lanorix: no network interface %s is up here\n", name.c_str());
      return false;
    }
    indexes.push_back(it->index);
  }
  return true;
}

}  // namespace

int RunScan(const Invocation& invocation) {
  EventLoop* loop = AfxServices().loop;
  if (loop == nullptr) return kExitCannotRun;
  std::vector<int> interfaces;
  if (!InterfacesNamed(invocation.Values("--interface"), interfaces)) return kExitCannotRun;
  ScanObserver observer(invocation.Format());
  EngineHost host(observer);
  observer.SetEngine(&host.Engine());
  host.Engine().SetDiscoveryInterfaces(interfaces);
  host.Engine().SetDiscoveryTiming(DiscoveryTimingOf(invocation));
  if (ProgressWanted(invocation)) host.ShowProgress();
  // A port that cannot be bound ends the loop before it runs, with the message said.
  host.Engine().Refresh();
  return loop->Run();
}

}  // namespace cli
