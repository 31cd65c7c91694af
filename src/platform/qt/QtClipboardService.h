// The desktop's clipboard through Qt: the application's clipboard, plain text.
#pragma once

#include "platform/system/Services.h"

class QtClipboardService final : public ClipboardService {
 public:
  void SetText(const std::string& text) override;
};
