// A clipboard for tests: keeps every text put on it, the last one last. It installs itself in
// the platform services while it lives.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Services.h"

class RecordingClipboard final : public ClipboardService {
 public:
  void SetText(const std::string& text) override { texts.push_back(text); }
  // The clipboard's text now: the last one put on it, empty before any.
  std::string Text() const { return texts.empty() ? std::string() : texts.back(); }

  std::vector<std::string> texts;

 private:
  ScopedServices m_installed{&PlatformServices::clipboard, this};
};
