// Whether a change took: what each device a command changed should show afterwards, checked by
// identity against the devices a later discovery listed. A device is its MAC address; the
// set-MAC datagram names its target by IP address, so a new MAC is looked for there.
//
//   Address   a device with its MAC shows the new address, mask and gateway (the gateway of a
//             model the list does not know is not shown, so not told)
//   Mac       a device at its address shows the new MAC; when the change also gives addresses
//             (a plan's line with both), a device with the new MAC shows them too, looked for
//             at the old address or the new one
//   Reset     a device with its MAC answered again
//   Firmware  a device with its MAC answers otherwise than before (another name, version or
//             model: its update mode shows); one that answers exactly as before did not take
//             the instruction. One that does not answer is not found: a device in its update
//             mode may answer no discovery at all, so that is not told as success.
#pragma once

#include <string>
#include <vector>

#include "engine/DeviceTable.h"
#include "engine/DeviceTarget.h"

enum class ChangeKind { Address, Mac, Reset, Firmware };

struct ExpectedChange {
  ChangeKind kind = ChangeKind::Address;
  DeviceTarget before;  // as listed when the command chose it
  // Address: what it should show. Mac: mac holds the new MAC; with alsoAddresses, ip, mask
  // and gateway are what it should show besides.
  BYTE ip[4] = {};
  BYTE mask[4] = {};
  BYTE gateway[4] = {};
  BYTE mac[6] = {};
  bool alsoAddresses = false;  // a MAC change that also gives addresses (a plan's line)
  // The one who asked shows the outcome itself (a plan's run: the command line's output,
  // Assign Addresses' table); the window only marks the rows.
  bool toldByAsker = false;

  // A change of the listed device, expected to show what it shows now until told otherwise.
  static ExpectedChange Of(ChangeKind kind, const DeviceTarget& device);
};

enum class ChangeResult { Verified, NotConfirmed, NotFound };

struct CheckedChange {
  ExpectedChange change;
  ChangeResult result = ChangeResult::NotFound;
  bool seen = false;  // a device answered for it: now holds what it shows
  DeviceTarget now;
  std::string detail;  // what it shows now, or that nothing answered
};

class ChangeCheck final {
 public:
  void Expect(const ExpectedChange& change) { m_expected.push_back(change); }
  bool Pending() const { return !m_expected.empty(); }
  std::size_t Count() const { return m_expected.size(); }
  // Each expected change against the devices listed now, in the order they were expected;
  // the expectations are gone afterwards.
  std::vector<CheckedChange> Check(const DeviceTable& devices);
  void Clear() { m_expected.clear(); }

 private:
  std::vector<ExpectedChange> m_expected;
};

// "verified", "not-confirmed", "not-found": the codes the outputs and the log write.
const char* ChangeResultCode(ChangeResult result);
// "10.0.0.5 255.255.255.0 gw 10.0.0.1, 00-1A-2B-3C-4D-01": what a device shows, for messages.
std::string ShownText(const DeviceTarget& device);
