// The rows of a list that keeps watching: when each row's device was last heard, which rows
// went quiet (no reply for the quiet time, found at each sweep), and which rows are new (they
// came while marking was on, and stay marked until selected). A row is known by its device
// record; a row that goes must be forgotten before its record can be made again. Each row
// notes the address it shows, so that the quiet rows at an address can be left out of what
// counts as shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

class WatchedRows final {
 public:
  static constexpr std::uint64_t INTERVAL_MS = 10000;
  static constexpr std::uint64_t QUIET_AFTER_MS = 3 * INTERVAL_MS;
  // Quiet rows kept at most; beyond it those heard longest ago go, so that replies of anything
  // that answers on the port with ever new MAC addresses cannot grow the list without end.
  static constexpr std::size_t MAX_QUIET_ROWS = 4096;

  // A reply of the row's device, showing address, was heard at nowMs (a monotonic clock; wall:
  // the same moment on the wall clock). A row not known yet is new when marking is on. True
  // when the row was quiet.
  bool Heard(const void* row, std::uint32_t address, std::uint64_t nowMs, std::time_t wall);
  void Forget(const void* row);
  // row replaces from (the same device, whose reply changed): it keeps from's first hearing
  // and its new mark. Before from is forgotten and row heard.
  void TakeOver(const void* from, const void* row);
  // A discovery round starts at nowMs.
  void StartRound(std::uint64_t nowMs) { m_roundStartMs = nowMs; }
  // The row's device answered in the running round.
  bool HeardThisRound(const void* row) const;
  void Clear();
  // Rows that come from now on are marked new (from the first watched discovery on).
  void MarkNewRows(bool on) { m_marking = on; }
  bool MarkingNewRows() const { return m_marking; }
  // The user selected it: no longer new. Nullptr: every row.
  void Selected(const void* row);

  // Rows quiet for the quiet time by nowMs become quiet; true when any did.
  bool Sweep(std::uint64_t nowMs);

  bool Knows(const void* row) const { return Find(row) != nullptr; }
  bool IsNew(const void* row) const;
  bool IsQuiet(const void* row) const;
  // Quiet rows that show this address.
  std::uint32_t QuietAt(std::uint32_t address) const;
  // The quiet rows past the keep heard most recently, those heard longest ago first.
  std::vector<const void*> QuietBeyond(std::size_t keep) const;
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
    std::uint32_t address = 0;
    bool isNew = false;
    bool quiet = false;
  };
  const Row* Find(const void* row) const;
  void Quieten(Row& r, bool quiet);

  std::unordered_map<const void*, Row> m_rows;
  std::unordered_map<std::uint32_t, std::uint32_t> m_quietAt;
  std::size_t m_quiet = 0;
  std::uint64_t m_roundStartMs = 0;
  bool m_marking = false;
};
