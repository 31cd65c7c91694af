// Any bytes as a CSV plan given to lanorix apply: never a crash and never a datagram. A plan
// that cannot be read ends with status 65 before anything else, and every error names the line
// it stands on; one that can is held against a few listed devices, each refusal again naming
// its line, and nothing is sent. A plan that reads is written back (without its passwords) into
// text that reads as the same entries.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/Subcommands.h"
#include "engine/DeviceEngine.h"
#include "engine/PlanCheck.h"
#include "engine/PlanReader.h"
#include "engine/PlanWriter.h"
#include "platform/system/Services.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/MemoryNetwork.h"
#include "protocol/AddressText.h"
#include "res/StringTable.h"
#include "text/Utf8.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail, const std::string& text) {
  std::fprintf(stderr, "%s (%s) for a plan of %zu bytes:", what, detail.c_str(), text.size());
  for (std::size_t i = 0; i < text.size() && i < 96; ++i)
    std::fprintf(stderr, " %02X", static_cast<unsigned char>(text[i]));
  std::fprintf(stderr, "\n");
  std::abort();
}

class NoTimers final : public EngineTimers {
  void StartTimer(EngineTimer, UINT) override {}
  void StopTimer(EngineTimer) override {}
};

// The engine with four devices listed: two at one address, one shared MAC, one alone.
struct Network {
  Network() {
    RegisterStringTable();
    network.SetInterfaces({MemoryNetwork::Interface(2, "eth0", 0x0A000064u, 24)});
    engine.Refresh();
    const char* devices[][3] = {{"10.0.0.254", "00-1A-2B-00-00-01", "A"},
                                {"10.0.0.254", "00-1A-2B-00-00-02", "B"},
                                {"10.0.0.5", "00-1A-2B-00-00-03", "C"},
                                {"10.0.0.6", "00-1A-2B-00-00-03", "D"}};
    for (const auto& d : devices) {
      DEVICE_PACKET p = DEVICE_PACKET::Request('9');
      ReadIPAddressText(d[0], p.ip);
      const BYTE mask[4] = {255, 255, 255, 0};
      std::memcpy(p.mask, mask, 4);
      ReadMACAddressText(d[1], p.mac);
      std::memcpy(p.name, d[2], 1);
      BYTE bytes[DEVICE_PACKET_SIZE];
      p.Write(bytes);
      DatagramInfo where;
      where.interfaceIndex = 2;
      where.localAddr = 0x0A0000FFu;
      engine.ListReply(bytes, where);
    }
    sentAtStart = network.Sent().size();
  }
  ManualClock clock;
  MemoryNetwork network;
  ScopedServices services{{&clock, &network, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
  NoTimers timers;
  struct Quiet final : DeviceObserver {
  } observer;
  EngineSettings settings;
  DeviceEngine engine{timers, observer, settings};
  std::size_t sentAtStart = 0;
};

// "line N: ..." with N within the text's lines.
void CheckLine(const std::string& message, const std::string& text) {
  unsigned long line = 0;
  if (std::sscanf(message.c_str(), "line %lu: ", &line) != 1 || line == 0)
    Fail("a message without its line", message, text);
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' || c == '\r' ? 1 : 0;
  if (line > lines) Fail("a line beyond the text", message, text);
}

std::string Shown(const PlanEntry& e) {
  auto a = [](const std::optional<std::uint32_t>& v) {
    return v ? std::to_string(*v) : std::string("-");
  };
  return MACAddressText(e.mac.data()) + a(e.ip) + a(e.mask) + a(e.gateway) +
         (e.newMac ? MACAddressText(e.newMac->data()) : "-") + "|" + utf8::Valid(e.name) +
         (e.restore ? "|r" : "|");
}

// The apply subcommand on the plan file, its messages kept from the fuzzer's output.
int Apply(const std::string& path) {
  static const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(quiet, STDERR_FILENO);
  const char* argv[] = {"lanorix", "apply", path.c_str()};
  const cli::Invocation in = cli::ReadCommandLine(3, argv);
  const int status = in.error.empty() ? cli::RunApply(in) : -1;
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  static Network* net = new Network;
  static const std::string path = [] {
    static char name[] = "/tmp/lanorix-fuzz-plan-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    ::close(fd);
    std::atexit([] { ::unlink(name); });
    return std::string(name);
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);

  const PlanText plan = ReadPlan(text);
  for (const std::string& e : plan.errors) CheckLine(e, text);

  // The subcommand: a plan that cannot be read is 65; one that can gets as far as the event
  // loop, which is not there (1). Nothing is sent either way.
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  } else {
    std::abort();
  }
  const int status = Apply(path);
  if (status != (plan.Ok() ? 1 : 65)) Fail("apply's status", std::to_string(status), text);

  if (plan.Ok()) {
    const PlanCheck check = CheckPlan(plan.entries, net->engine);
    for (const std::string& r : check.refusals) CheckLine(r, text);
    const PlanText again = ReadPlan(WritePlan(plan.entries));
    if (!again.Ok()) Fail("a written plan does not read", again.errors.front(), text);
    if (again.entries.size() != plan.entries.size())
      Fail("a written plan reads otherwise", "entries", text);
    for (std::size_t k = 0; k < plan.entries.size(); ++k)
      if (Shown(again.entries[k]) != Shown(plan.entries[k]))
        Fail("a written plan reads otherwise", Shown(plan.entries[k]), text);
  }
  if (net->network.Sent().size() != net->sentAtStart) Fail("a datagram went out", "", text);
  return 0;
}
