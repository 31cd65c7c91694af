/*
 * Turns the TARGET operand into a plan for exactly one device. TargetGiven only checks the
 * operand's form; MakePlan parses it again and looks it up in the engine's list, by MAC when it
 * parses as one and otherwise by IPv4 address. When no device matches, it stops with a not-found
 * row; when several match, it refuses. With one match, it either builds the plan line through the
 * caller's LineFor and checks it as a plan, or checks the instruction kind the session was made
 * with.
 */
#include "cli/TargetSession.h"

#include <cstdio>
#include <cstring>

#include "engine/PlanCheck.h"
#include "protocol/TypedAddress.h"

namespace cli {

TargetSession::TargetSession(const Invocation& invocation, LineFor line)
    : ChangeSession(invocation, true), m_line(std::move(line)) {}

TargetSession::TargetSession(const Invocation& invocation, ChangeKind instruction)
    : ChangeSession(invocation, false), m_instruction(instruction) {}

bool TargetSession::TargetGiven(const Invocation& invocation) {
  const std::string& text = invocation.operands.front();
  BYTE mac[6] = {};
  std::uint32_t ip = 0;
  if (ParseTypedMACAddress(text, mac) || ParseTypedIPAddress(text, ip)) return true;
  std::fprintf(stderr,
               "lanorix: not a TARGET (a MAC address like 00-1A-2B-3C-4D-5E or an IPv4 "
               "address): %s\n",
               text.c_str());
  return false;
}

ChangeSession::Made TargetSession::MakePlan(const DeviceEngine& engine) {
  Made made;
  const std::string& text = m_invocation.operands.front();
  BYTE mac[6] = {};
  std::uint32_t ip = 0;
  const bool byMac = ParseTypedMACAddress(text, mac);
  if (!byMac) ParseTypedIPAddress(text, ip);
  const std::vector<DeviceTarget> found =
      byMac ? DevicesWithMac(engine, mac) : DevicesAt(engine, ip);
  if (found.empty()) {
    DeviceOutcome row;
    // The row carries a MAC only when TARGET was one; for an address, the device part keeps its
    // default values and the address appears only in the detail.
    if (byMac) std::memcpy(row.device.before.mac, mac, 6);
    row.result = Outcome::NotFound;
    row.detail = "no device answers for " + text;
    made.messages.push_back(row.detail);
    made.rows.push_back(std::move(row));
    made.status = kExitUnconfirmed;
    return made;
  }
  // No row is written and nothing is checked here: the messages name every matching device, and
  // the status is kExitRefused.
  if (found.size() > 1) {
    made.messages.push_back(std::to_string(found.size()) + " devices answer for " + text + ": " +
                            DeviceList(found) + "; a datagram for it would reach them all");
    made.messages.push_back("refused: nothing was sent");
    made.status = kExitRefused;
    return made;
  }
  if (m_line) {
    PlanEntry line = m_line(found.front());
    // For a target given by address, the line's at is set to the address typed.
    if (!byMac) line.at = ip;
    made.check = CheckPlan({line}, engine);
  } else {
    made.check = CheckInstruction(found.front(), m_instruction, engine);
  }
  return made;
}

}  // namespace cli
