#include "view/WatchedRows.h"

#include "platform/system/Resources.h"
#include "res/ResourceIds.h"
#include "text/Placeholders.h"

bool WatchedRows::Heard(const void* row, std::uint64_t nowMs, std::time_t wall) {
  auto [it, added] = m_rows.try_emplace(row);
  Row& r = it->second;
  if (added) {
    r.firstHeard = wall;
    r.isNew = m_marking;
  }
  r.lastHeardMs = nowMs;
  r.lastHeard = wall;
  if (!r.quiet) return false;
  r.quiet = false;
  --m_quiet;
  return true;
}

void WatchedRows::Forget(const void* row) {
  auto it = m_rows.find(row);
  if (it == m_rows.end()) return;
  if (it->second.quiet) --m_quiet;
  m_rows.erase(it);
}

void WatchedRows::Clear() {
  m_rows.clear();
  m_quiet = 0;
}

void WatchedRows::Selected(const void* row) {
  if (row == nullptr) {
    for (auto& [key, r] : m_rows) r.isNew = false;
  } else if (auto it = m_rows.find(row); it != m_rows.end()) {
    it->second.isNew = false;
  }
}

bool WatchedRows::Sweep(std::uint64_t nowMs) {
  bool turned = false;
  for (auto& [key, r] : m_rows) {
    if (r.quiet || nowMs < r.lastHeardMs + QUIET_AFTER_MS) continue;
    r.quiet = true;
    ++m_quiet;
    turned = true;
  }
  return turned;
}

const WatchedRows::Row* WatchedRows::Find(const void* row) const {
  auto it = m_rows.find(row);
  return it != m_rows.end() ? &it->second : nullptr;
}

bool WatchedRows::IsNew(const void* row) const {
  const Row* r = Find(row);
  return r != nullptr && r->isNew;
}

bool WatchedRows::IsQuiet(const void* row) const {
  const Row* r = Find(row);
  return r != nullptr && r->quiet;
}

std::string WatchedRows::Text(const void* row) const {
  const Row* r = Find(row);
  if (r == nullptr) return {};
  std::string text;
  if (r->quiet)
    text = FillPlaceholders(AfxLoadString(IDS_WATCH_LAST_SEEN), {TimeText(r->lastHeard)});
  if (r->isNew) {
    if (!text.empty()) text += '\n';
    text += FillPlaceholders(AfxLoadString(IDS_WATCH_NEW), {TimeText(r->firstHeard)});
  }
  return text;
}

std::string WatchedRows::TimeText(std::time_t when) {
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&when, &local) != nullptr)
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
