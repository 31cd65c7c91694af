#include "engine/SendOrder.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "engine/CommandLog.h"
#include "protocol/AddressRules.h"
#include "protocol/AddressText.h"
#include "protocol/Subnet.h"

namespace {

// Tries an order before refusing the plan; a plan of thousands of lines without conflicts is
// placed at its first try, a tangled one is refused rather than searched for long.
constexpr std::size_t kMostTries = 200000;

MacBytes MacOf(const BYTE mac[6]) {
  MacBytes m;
  std::memcpy(m.data(), mac, 6);
  return m;
}

// What every listed device shows at one moment of the run.
class Segment {
 public:
  explicit Segment(const std::vector<DeviceTarget>& listed) {
    for (const DeviceTarget& t : listed) {
      m_ip.push_back(HostOrder(t.ip));
      m_mac.push_back(MacOf(t.mac));
      ++m_atIp[m_ip.back()];
      ++m_withMac[m_mac.back()];
    }
  }
  std::uint32_t Ip(std::size_t i) const { return m_ip[i]; }
  const MacBytes& Mac(std::size_t i) const { return m_mac[i]; }
  int AtIp(std::uint32_t ip) const {
    const auto it = m_atIp.find(ip);
    return it == m_atIp.end() ? 0 : it->second;
  }
  int WithMac(const MacBytes& mac) const {
    const auto it = m_withMac.find(mac);
    return it == m_withMac.end() ? 0 : it->second;
  }
  void SetIp(std::size_t i, std::uint32_t ip) {
    --m_atIp[m_ip[i]];
    m_ip[i] = ip;
    ++m_atIp[ip];
  }
  void SetMac(std::size_t i, const MacBytes& mac) {
    --m_withMac[m_mac[i]];
    m_mac[i] = mac;
    ++m_withMac[mac];
  }
  std::size_t Size() const { return m_ip.size(); }

 private:
  std::vector<std::uint32_t> m_ip;
  std::vector<MacBytes> m_mac;
  std::map<std::uint32_t, int> m_atIp;
  std::map<MacBytes, int> m_withMac;
};

// A device's commands with set-MAC first, or with it last (after its new address).
std::vector<BYTE> Variant(const std::vector<BYTE>& commands, bool macFirst) {
  std::vector<BYTE> out;
  bool mac = false;
  for (BYTE c : commands)
    if (c == DEVICE_CMD_SET_MAC)
      mac = true;
    else
      out.push_back(c);
  if (mac) out.insert(macFirst ? out.begin() : out.end(), DEVICE_CMD_SET_MAC);
  return out;
}

// The other listed devices that show what a datagram names.
std::string Others(const Segment& now, const std::vector<DeviceTarget>& listed, std::size_t self,
                   bool byIp, std::uint32_t ip, const MacBytes& mac) {
  std::vector<const DeviceTarget*> others;
  for (std::size_t i = 0; i < now.Size(); ++i)
    if (i != self && (byIp ? now.Ip(i) == ip : now.Mac(i) == mac)) others.push_back(&listed[i]);
  return DeviceList(others);
}

// Sends a device's commands on the segment as it is: true when each named it alone (the
// segment then shows what they changed). Otherwise the segment is as before, and why says
// which datagram would reach which others.
bool Try(Segment& now, const PlannedDevice& d, std::size_t i, const std::vector<BYTE>& commands,
         const std::vector<DeviceTarget>& listed, std::string* why) {
  const std::uint32_t oldIp = now.Ip(i);
  const MacBytes oldMac = now.Mac(i);
  for (BYTE c : commands) {
    const bool byIp = c == DEVICE_CMD_SET_MAC;
    const bool alone = byIp ? now.AtIp(now.Ip(i)) == 1 : now.WithMac(now.Mac(i)) == 1;
    if (!alone) {
      if (why != nullptr) {
        const std::string others = Others(now, listed, i, byIp, now.Ip(i), now.Mac(i));
        *why =
            std::string("the ") + CommandLog::CommandName(c) + " datagram names its device by " +
            (byIp ? "its address " + AddressText(now.Ip(i)) : MACAddressText(now.Mac(i).data())) +
            ", which " + others + " also shows at that moment of the run: it would reach both";
      }
      now.SetIp(i, oldIp);
      now.SetMac(i, oldMac);
      return false;
    }
    if (c == DEVICE_CMD_SET_MAC) now.SetMac(i, MacOf(d.mac));
    if (c == DEVICE_CMD_SET_IP) now.SetIp(i, HostOrder(d.ip));
  }
  return true;
}

}  // namespace

bool OrderSends(std::vector<PlannedDevice>& devices, const std::vector<DeviceTarget>& listed,
                const std::vector<std::size_t>& listedIndexOf) {
  // The devices to place, those with a new MAC address first, each group in the plan's order.
  std::vector<std::size_t> candidates;
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t k = 0; k < devices.size(); ++k)
      if (devices[k].Changes() && listedIndexOf[k] < listed.size() &&
          (devices[k].kind == ChangeKind::Mac) == (pass == 0))
        candidates.push_back(k);

  Segment now(listed);
  struct Choice {
    std::size_t candidate;  // index into candidates
    bool macFirst;
    std::uint32_t ip;  // the device's before the choice
    MacBytes mac;
  };
  std::vector<Choice> chosen;
  std::vector<bool> placed(candidates.size(), false);
  std::vector<Choice> deepest;
  std::size_t tries = 0;
  // Where the search of the level on top resumes: candidate and variant (0: set-MAC first).
  std::size_t resume = 0;
  while (chosen.size() < candidates.size() && tries < kMostTries) {
    bool found = false;
    for (std::size_t pos = resume; pos < 2 * candidates.size() && !found; ++pos) {
      const std::size_t c = pos / 2;
      const bool macFirst = pos % 2 == 0;
      if (placed[c]) continue;
      const PlannedDevice& d = devices[candidates[c]];
      // Without a set-MAC both variants are one.
      if (!macFirst && d.kind != ChangeKind::Mac) continue;
      const std::size_t i = listedIndexOf[candidates[c]];
      ++tries;
      const Choice choice{c, macFirst, now.Ip(i), now.Mac(i)};
      if (Try(now, d, i, Variant(d.commands, macFirst), listed, nullptr)) {
        chosen.push_back(choice);
        placed[c] = true;
        found = true;
        resume = 0;
      }
    }
    if (found) {
      if (chosen.size() > deepest.size()) deepest = chosen;
      continue;
    }
    if (chosen.empty()) break;
    // Nothing fits here: the last choice is taken back and the next one after it tried.
    const Choice last = chosen.back();
    chosen.pop_back();
    const std::size_t i = listedIndexOf[candidates[last.candidate]];
    now.SetIp(i, last.ip);
    now.SetMac(i, last.mac);
    placed[last.candidate] = false;
    resume = 2 * last.candidate + (last.macFirst ? 1 : 2);
  }

  if (chosen.size() == candidates.size()) {
    std::size_t rank = 0;
    for (const Choice& c : chosen) {
      PlannedDevice& d = devices[candidates[c.candidate]];
      d.commands = Variant(d.commands, c.macFirst);
      d.sendRank = rank++;
    }
    return false;
  }
  // Refused: the lines the deepest order found could not place, each with what blocks it there.
  Segment stuck(listed);
  std::vector<bool> done(candidates.size(), false);
  for (const Choice& c : deepest) {
    const PlannedDevice& d = devices[candidates[c.candidate]];
    Try(stuck, d, listedIndexOf[candidates[c.candidate]], Variant(d.commands, c.macFirst), listed,
        nullptr);
    done[c.candidate] = true;
  }
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    if (done[c]) continue;
    PlannedDevice& d = devices[candidates[c]];
    std::string why;
    Try(stuck, d, listedIndexOf[candidates[c]], Variant(d.commands, true), listed, &why);
    if (why.empty())
      why = "no order of the plan's datagrams reaches only its device at every moment";
    if (d.refusal.empty()) d.refusal = why;
  }
  return true;
}
