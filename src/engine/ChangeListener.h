// Hears the changes checked at the end of a discovery, besides the engine's observer: a run of
// a plan that waits for its own changes, whoever the observer is (the view, a subcommand).
#pragma once

#include <vector>

#include "engine/ChangeCheck.h"

class ChangeListener {
 public:
  // Every change checked at this discovery's end, the listener's own among them.
  virtual void OnChangesChecked(const std::vector<CheckedChange>& checked) = 0;

 protected:
  ~ChangeListener() = default;
};
