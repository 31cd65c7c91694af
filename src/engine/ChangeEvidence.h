// Whether one device of a run took its change, judged only by the replies heard after its
// datagrams went, in rounds (one discovery request each, the replies until the next). The
// device is looked for by the identity it must have afterwards (its new MAC address, or the
// one it kept); another device's reply is never taken for it.
//
//   Address, Mac  verified when a round's replies of that identity all show every value that
//                 was changed (the gateway too, whatever the model); not-confirmed when it was
//                 seen showing something else; not-found when it was not seen
//   Reset         verified when it was silent for kResetSilentRounds rounds running and then
//                 answered again; one that answered throughout did not restart
//                 (not-confirmed); one silent since is not-found
//   Firmware      verified when its replies show another name, version or model; one that
//                 answers as before did not switch (not-confirmed); one silent since is
//                 sent-unverifiable: a device in its update mode may answer nothing at all
//
// Replies of one round that disagree (two devices answer for one identity) make it ambiguous.
#pragma once

#include <string>
#include <vector>

#include "engine/PlanCheck.h"
#include "protocol/DevicePacket.h"

// Silent rounds running before a reset's device answers again: one lost request or reply is
// not a restart.
constexpr int kResetSilentRounds = 3;

enum class Verdict { Pending, Verified, NotConfirmed, NotFound, Ambiguous, SentUnverifiable };

class ChangeEvidence final {
 public:
  explicit ChangeEvidence(const PlannedDevice& device);

  // A reply heard in the running round (any device's: the evidence takes its own).
  void Heard(const DEVICE_PACKET& reply);
  // The running round ended (the next request goes, or the check ends).
  void EndRound();
  // Known already: the check of this device may end.
  bool Decided() const { return m_verdict != Verdict::Pending; }
  // The verdict now; at the check's end one that is still pending becomes what was seen.
  Verdict Final() const;
  // What was seen: the values shown, or that nothing answered.
  std::string Detail() const;
  // The device was seen after the send: Shown() holds its last reply.
  bool Seen() const { return m_seen; }
  const DEVICE_PACKET& Shown() const { return m_last; }

 private:
  bool Identity(const DEVICE_PACKET& reply) const;
  bool ShowsTarget(const DEVICE_PACKET& reply) const;
  bool SameView(const DEVICE_PACKET& a, const DEVICE_PACKET& b) const;

  PlannedDevice m_device;
  std::vector<DEVICE_PACKET> m_round;  // this round's replies of its identity
  bool m_oldMacSeen = false;           // a new MAC that did not take: the old one answered
  DEVICE_PACKET m_oldMacReply;
  bool m_seen = false;
  DEVICE_PACKET m_last;
  int m_rounds = 0;
  int m_silentRun = 0;       // silent rounds running
  bool m_wasSilent = false;  // a reset: silent long enough once
  Verdict m_verdict = Verdict::Pending;
};

// "Lab-1 10.0.0.5 255.255.255.0 gw 10.0.0.1, 00-1A-2B-3C-4D-01, 1.20": what a reply shows.
std::string ReplyText(const DEVICE_PACKET& reply);
