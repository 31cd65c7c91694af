// Hears the changes checked at the end of a discovery, besides the engine's observer: a run of
// a plan that waits for its own changes, whoever the observer is (the view, a subcommand).
#pragma once

#include <vector>

#include "engine/ChangeCheck.h"

class ChangeListener {
 public:
  // Every change checked at this discovery's end, the listener's own among them.
  virtual void OnChangesChecked(const std::vector<CheckedChange>& checked) = 0;
  // Every reply of a discovery heard on its interfaces, a repeat too, before it is listed: a
  // run that judges its changes by what the devices answer after the send.
  virtual void OnReplyHeard(const BYTE reply[DEVICE_PACKET_SIZE]) { (void)reply; }

 protected:
  ~ChangeListener() = default;
};
