/*
 * Collects the replies heard after one device's change was sent and turns them, round by round,
 * into a verdict. Heard files a reply under the running round when it carries the device's planned
 * MAC; for a MAC change, a reply with the old MAC is kept apart. EndRound judges the round that
 * just closed: replies that disagree make the verdict ambiguous, and agreeing replies that show
 * the target make it verified (for a reset, an answer after a long enough silence). Final turns a
 * verdict that is still pending into what was seen, and Detail words it, using ReplyText for a
 * reply's values.
 */
#include "engine/ChangeEvidence.h"

#include <cstdio>
#include <cstring>

#include "protocol/AddressText.h"

namespace {

bool Same(const BYTE* a, const BYTE* b, std::size_t n) {
  return std::memcmp(a, b, n) == 0;
}

std::string Version(const DEVICE_PACKET& p) {
  char text[8];
  // The major number in hex, then the minor as two hex digits: major 1 and minor 0x20 give "1.20".
  std::snprintf(text, sizeof text, "%X.%02X", p.versionMajor, p.versionMinor);
  return text;
}

}  // namespace

std::string ReplyText(const DEVICE_PACKET& p) {
  return std::string(p.Name()) + " " + IPAddressText(p.ip) + " " + IPAddressText(p.mask) + " gw " +
         IPAddressText(p.gateway) + ", " + MACAddressText(p.mac) + ", " + Version(p);
}

ChangeEvidence::ChangeEvidence(const PlannedDevice& device) : m_device(device) {
  // The evidence keeps its own copy of the planned device; that copy's password is wiped and
  // dropped, so no password stays in this object.
  if (m_device.password) SecureWipe(*m_device.password);
  m_device.password.reset();
}

bool ChangeEvidence::Identity(const DEVICE_PACKET& reply) const {
  // Identity is the MAC alone. For a MAC change, m_device.mac is the new MAC and before.mac the
  // old one, as Heard's else branch shows.
  return Same(reply.mac, m_device.mac, 6);
}

bool ChangeEvidence::ShowsTarget(const DEVICE_PACKET& r) const {
  const PlannedDevice& d = m_device;
  switch (d.kind) {
    case ChangeKind::Address:
    case ChangeKind::Mac:
      // An address or MAC change must show all four planned values, so a MAC change is verified
      // only if its addresses also match the plan.
      return Same(r.ip, d.ip, 4) && Same(r.mask, d.mask, 4) && Same(r.gateway, d.gateway, 4) &&
             Same(r.mac, d.mac, 6);
    case ChangeKind::Firmware:
      // Any difference from the recorded name, version or model counts as the switch.
      return r.Name() != d.before.name || Version(r) != d.before.version ||
             r.model != d.before.model;
    case ChangeKind::Reset:
      // EndRound decides a reset by its silence and never calls this for one.
      return true;
  }
  return false;
}

// Two replies of one identity that tell different values (what the check compares).
bool ChangeEvidence::SameView(const DEVICE_PACKET& a, const DEVICE_PACKET& b) const {
  // The MAC is not compared: both replies already share the identity.
  return Same(a.ip, b.ip, 4) && Same(a.mask, b.mask, 4) && Same(a.gateway, b.gateway, 4) &&
         a.Name() == b.Name() && a.versionMajor == b.versionMajor &&
         a.versionMinor == b.versionMinor && a.model == b.model;
}

void ChangeEvidence::Heard(const DEVICE_PACKET& reply) {
  if (Identity(reply)) {
    m_round.push_back(reply);
  } else if (m_device.kind == ChangeKind::Mac && Same(reply.mac, m_device.before.mac, 6)) {
    m_oldMacSeen = true;
    m_oldMacReply = reply;
  }
}

void ChangeEvidence::EndRound() {
  // Rounds are counted even after a verdict, so the count in Detail covers every request since the
  // send.
  ++m_rounds;
  std::vector<DEVICE_PACKET> round;
  // The swap empties m_round for the next round, including when the verdict is already known.
  round.swap(m_round);
  if (m_verdict != Verdict::Pending) return;
  if (round.empty()) {
    // With kResetSilentRounds at 3, three empty rounds in a row set m_wasSilent, and it stays set.
    // Any non-empty round resets the run to zero.
    if (++m_silentRun >= kResetSilentRounds) m_wasSilent = true;
    return;
  }
  m_silentRun = 0;
  m_seen = true;
  // The round's last reply is what Shown and Detail report.
  m_last = round.back();
  // Each reply is compared with the first. One mismatch makes the verdict Ambiguous, and later
  // rounds cannot change it.
  for (const DEVICE_PACKET& r : round)
    if (!SameView(r, round.front())) {
      m_verdict = Verdict::Ambiguous;
      return;
    }
  if (m_device.kind == ChangeKind::Reset) {
    // A reset is verified by the first round with replies after a long enough silence. A round
    // heard before that silence leaves the verdict pending.
    if (m_wasSilent) m_verdict = Verdict::Verified;
    return;
  }
  if (ShowsTarget(round.front())) m_verdict = Verdict::Verified;
}

Verdict ChangeEvidence::Final() const {
  if (m_verdict != Verdict::Pending) return m_verdict;
  switch (m_device.kind) {
    case ChangeKind::Reset:
      // Silent and not back, or never seen: not found; seen and never silent long enough: the
      // reset did not take.
      return m_seen && !m_wasSilent ? Verdict::NotConfirmed : Verdict::NotFound;
    case ChangeKind::Firmware:
      return m_seen ? Verdict::NotConfirmed : Verdict::SentUnverifiable;
    case ChangeKind::Address:
    case ChangeKind::Mac:
      // A new MAC that did not take, but whose old MAC still answered, counts as not confirmed
      // rather than not found.
      return m_seen || m_oldMacSeen ? Verdict::NotConfirmed : Verdict::NotFound;
  }
  return Verdict::NotFound;
}

std::string ChangeEvidence::Detail() const {
  const Verdict verdict = Final();
  // The count reads like "1 request" or "3 requests".
  const std::string rounds =
      std::to_string(m_rounds) + (m_rounds == 1 ? " request" : " requests") + " since the send";
  switch (verdict) {
    case Verdict::Verified:
      // A verified change other than a reset has no detail.
      return m_device.kind == ChangeKind::Reset ? "silent, then answering again" : "";
    case Verdict::Ambiguous:
      return "replies for " + MACAddressText(m_device.mac) +
             " disagree: more than one device answers for it";
    case Verdict::SentUnverifiable:
      return "no answer in " + rounds +
             ": a device in its update mode may answer nothing, so nothing shows whether it "
             "switched";
    case Verdict::NotFound:
      if (m_device.kind == ChangeKind::Reset && m_wasSilent)
        return "silent since the reset: not seen answering again in " + rounds;
      return "no answer in " + rounds;
    case Verdict::NotConfirmed:
      if (m_device.kind == ChangeKind::Reset)
        return "answered throughout: no restart seen (a wrong password is ignored)";
      if (m_device.kind == ChangeKind::Firmware)
        return "answers as before: shows " + ReplyText(m_last);
      // For an address change, not-confirmed needs m_seen. So this case is a MAC change whose old
      // MAC answered.
      if (!m_seen)
        return "not seen with its new MAC address; the old one shows " + ReplyText(m_oldMacReply);
      return "shows " + ReplyText(m_last);
    case Verdict::Pending:
      break;
  }
  return {};
}
