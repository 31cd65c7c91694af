// The rows of a list that keeps watching: when each row's device was last heard, which rows
// went quiet (no reply for the quiet time, found at each sweep), and which rows are new (they
// came while marking was on, and stay marked until selected). A row is known by its device
// record; a row that goes must be forgotten before its record can be made again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>

class WatchedRows final {
 public:
  static constexpr std::uint64_t INTERVAL_MS = 10000;
  static constexpr std::uint64_t QUIET_AFTER_MS = 3 * INTERVAL_MS;

  // A reply of the row's device was heard at nowMs (a monotonic clock; wall: the same moment on
  // the wall clock). A row not known yet is new when marking is on. True when the row was quiet.
  bool Heard(const void* row, std::uint64_t nowMs, std::time_t wall);
  void Forget(const void* row);
  void Clear();
  // Rows that come from now on are marked new (from the first watched discovery on).
  void MarkNewRows(bool on) { m_marking = on; }
  bool MarkingNewRows() const { return m_marking; }
  // The user selected it: no longer new. Nullptr: every row.
  void Selected(const void* row);

  // Rows quiet for the quiet time by nowMs become quiet; true when any did.
  bool Sweep(std::uint64_t nowMs);

  bool IsNew(const void* row) const;
  bool IsQuiet(const void* row) const;
  std::size_t Count() const { return m_rows.size(); }
  std::size_t QuietCount() const { return m_quiet; }
  // The tooltip's line of a row: when it was last seen (quiet) or first heard (new); empty
  // otherwise.
  std::string Text(const void* row) const;
  // "2026-03-01 14:03:22", local time.
  static std::string TimeText(std::time_t when);

 private:
  struct Row {
    std::uint64_t lastHeardMs = 0;
    std::time_t lastHeard = 0;
    std::time_t firstHeard = 0;
    bool isNew = false;
    bool quiet = false;
  };
  const Row* Find(const void* row) const;

  std::unordered_map<const void*, Row> m_rows;
  std::size_t m_quiet = 0;
  bool m_marking = false;
};
