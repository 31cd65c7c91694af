// Any bytes as diff's baseline file. The reader must never crash; it refuses with a line of the
// text (1 to one past the last line break) and a reason, and lists nothing then; or it reads
// devices whose MACs are MAC addresses, each once, which the scan's JSON writer writes back to
// a text that reads as the same devices.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/BaselineReader.h"
#include "export/ExportFormats.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s for a text of %zu bytes\n", what, text.size());
  std::abort();
}

bool Same(const WatchedDevice& a, const WatchedDevice& b) {
  return a.mac == b.mac && a.SameValues(b) && a.interfaceName == b.interfaceName &&
         a.warnings == b.warnings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<WatchedDevice> devices;
  cli::BaselineError error;
  if (!cli::ReadBaseline(text, devices, error)) {
    const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    if (error.line < 1 || error.line > lines) Fail("a line outside the text", text);
    if (error.what.empty()) Fail("no reason", text);
    if (!devices.empty()) Fail("devices listed with a refusal", text);
    return 0;
  }
  std::set<std::uint64_t> macs;
  std::vector<DeviceFacts> facts;
  for (const WatchedDevice& d : devices) {
    std::uint64_t key = 0;
    if (!WatchState::MacKey(d.mac, key)) Fail("a device without a MAC address", text);
    if (!macs.insert(key).second) Fail("one MAC twice", text);
    DeviceFacts f;
    f.name = d.name;
    f.ip = d.ip;
    f.mask = d.mask;
    f.gateway = d.gateway;
    f.mac = d.mac;
    f.version = d.version;
    f.interfaceName = d.interfaceName;
    f.warnings = d.warnings;
    facts.push_back(std::move(f));
  }
  std::vector<WatchedDevice> again;
  if (!cli::ReadBaseline(WriteJson(facts), again, error))
    Fail("the devices written back refused", text);
  if (again.size() != devices.size()) Fail("another number of devices written back", text);
  for (std::size_t k = 0; k < devices.size(); ++k)
    if (!Same(devices[k], again[k])) Fail("another device written back", text);
  return 0;
}
