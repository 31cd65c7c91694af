/*
 * Keeps the hearing state of each row, keyed by the row's device record, and keeps two counts in
 * step with the quiet flags: m_quiet, the quiet rows in all, and m_quietAt, the quiet rows at each
 * shown address. Heard records a reply and wakes a quiet row, Sweep turns rows quiet once
 * QUIET_AFTER_MS has passed since their last reply, and QuietBeyond picks the quiet rows heard
 * longest ago for dropping. Each change of a quiet flag goes through Quieten, so the counts stay
 * right; Clear resets them with the rows.
 */
#include "view/WatchedRows.h"

#include <algorithm>

#include "platform/system/Resources.h"
#include "res/ResourceIds.h"
#include "text/Placeholders.h"

bool WatchedRows::Heard(const void* row, std::uint32_t address, std::uint64_t nowMs,
                        std::time_t wall) {
  // try_emplace adds a default Row only when the key is absent, so added marks the first hearing,
  // the only time firstHeard and the new mark are set.
  auto [it, added] = m_rows.try_emplace(row);
  Row& r = it->second;
  if (added) {
    r.firstHeard = wall;
    r.isNew = m_marking;
  }
  r.lastHeardMs = nowMs;
  r.lastHeard = wall;
  r.address = address;
  // A newly added row starts not quiet, so only a row woken from quiet returns true.
  if (!r.quiet) return false;
  Quieten(r, false);
  return true;
}

void WatchedRows::Quieten(Row& r, bool quiet) {
  // Setting the same state again returns here, so no row is counted twice or taken off twice.
  if (r.quiet == quiet) return;
  r.quiet = quiet;
  if (quiet) {
    ++m_quiet;
    ++m_quietAt[r.address];
    return;
  }
  --m_quiet;
  auto at = m_quietAt.find(r.address);
  // An address whose count reaches zero is erased, so m_quietAt holds only addresses that have
  // quiet rows.
  if (at != m_quietAt.end() && --at->second == 0) m_quietAt.erase(at);
}

void WatchedRows::Forget(const void* row) {
  auto it = m_rows.find(row);
  if (it == m_rows.end()) return;
  // The row is woken before it is erased, so it leaves both quiet counts.
  Quieten(it->second, false);
  m_rows.erase(it);
}

void WatchedRows::TakeOver(const void* from, const void* row) {
  const Row* old = Find(from);
  if (old == nullptr || from == row) return;
  // operator[] creates row if it is not known yet; its other fields keep their defaults until
  // Heard.
  Row& r = m_rows[row];
  r.firstHeard = old->firstHeard;
  r.isNew = old->isNew;
}

bool WatchedRows::HeardThisRound(const void* row) const {
  const Row* r = Find(row);
  return r != nullptr && r->lastHeardMs >= m_roundStartMs;
}

void WatchedRows::Clear() {
  m_rows.clear();
  m_quietAt.clear();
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
    // Example: last heard at 5000 ms with QUIET_AFTER_MS at 30000, the row turns quiet at the
    // first sweep with nowMs of 35000 or more.
    if (r.quiet || nowMs < r.lastHeardMs + QUIET_AFTER_MS) continue;
    Quieten(r, true);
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

std::uint32_t WatchedRows::QuietAt(std::uint32_t address) const {
  auto it = m_quietAt.find(address);
  return it != m_quietAt.end() ? it->second : 0;
}

std::vector<const void*> WatchedRows::QuietBeyond(std::size_t keep) const {
  // Example: with 4100 quiet rows and keep 4096, drop is 4; nth_element moves the four smallest
  // lastHeardMs to the front, and the sort orders them oldest first.
  if (m_quiet <= keep) return {};
  std::vector<std::pair<std::uint64_t, const void*>> quiet;
  quiet.reserve(m_quiet);
  for (const auto& [key, r] : m_rows)
    if (r.quiet) quiet.emplace_back(r.lastHeardMs, key);
  const std::size_t drop = quiet.size() - keep;
  std::nth_element(quiet.begin(), quiet.begin() + static_cast<std::ptrdiff_t>(drop), quiet.end());
  std::sort(quiet.begin(), quiet.begin() + static_cast<std::ptrdiff_t>(drop));
  std::vector<const void*> rows;
  rows.reserve(drop);
  for (std::size_t k = 0; k < drop; ++k) rows.push_back(quiet[k].second);
  return rows;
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
  // When localtime_r fails, the empty buffer is returned.
  if (localtime_r(&when, &local) != nullptr)
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
