/*
 * Turns CSV plan text into PlanEntry values or line-tagged errors. CsvSplitter hands out one
 * record at a time with the line it starts on. ReadPlan takes the first non-blank record as the
 * header, mapping each position to a Column. Each later record goes through ReadCell and then
 * three maps that catch repeated devices, addresses and new MACs across lines. A header error
 * stops the read before any device line, while device-line errors are collected and reading goes
 * on. Cells are wiped after use because a password column may hold secrets, and a plan with one
 * never quotes a cell in a message.
 */
#include "engine/PlanReader.h"

#include <map>

#include "protocol/AddressText.h"
#include "protocol/DevicePacket.h"
#include "protocol/Subnet.h"
#include "protocol/TypedAddress.h"
#include "text/DelimitedText.h"
#include "text/Utf8.h"

namespace {

enum class Column { Mac, Ip, Mask, Gateway, NewMac, Name, Restore, Password };

// Lowers ASCII letters only, so "MAC" and "Mac" both match "mac".
bool ColumnNamed(std::string name, Column& column) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  static const std::pair<const char*, Column> kNames[] = {
      {"mac", Column::Mac},         {"ip", Column::Ip},
      {"mask", Column::Mask},       {"gateway", Column::Gateway},
      {"new_mac", Column::NewMac},  {"name", Column::Name},
      {"restore", Column::Restore}, {"password", Column::Password}};
  for (const auto& [text, value] : kNames) {
    if (name == text) {
      column = value;
      return true;
    }
  }
  return false;
}

// Only spaces and tabs are trimmed.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// At most 40 bytes of a cell as a message quotes it: valid UTF-8, control characters shown as
// U+FFFD, "..." when cut.
std::string QuotedCell(std::string_view cell) {
  constexpr std::size_t kMost = 40;
  // Cut is decided on the raw byte count before PrefixLength trims back to a whole character, so a
  // cell of 41 bytes always ends in "...".
  const bool cut = cell.size() > kMost;
  std::string shown;
  AppendTsvField(shown, cell.substr(0, utf8::PrefixLength(cell, kMost)));
  return "\"" + shown + (cut ? "...\"" : "\"");
}

// One record: its cells and the line it starts on.
struct Record {
  int line = 0;
  std::vector<std::string> cells;
  std::string error;  // a record that could not be read
};

// Splits the text into records. A record ends at a line end outside quotes; a quoted cell may
// hold commas, quotes (doubled) and line ends.
class CsvSplitter {
 public:
  explicit CsvSplitter(std::string_view text) : m_text(text) {
    // A byte order mark is skipped only at the very start of the text.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_text.remove_prefix(3);
  }
  // Returns false only at the end of the text, so a record with an error still returns true. The
  // caller passes the same Record each time, which is why the old cells are wiped before it is
  // reset.
  bool Next(Record& record) {
    if (m_pos >= m_text.size()) return false;
    for (std::string& old : record.cells) SecureWipe(old);
    record = Record{};
    record.line = m_line;
    std::string cell;
    cell.reserve(64);  // a password cell is not copied about as it grows
    for (;;) {
      // A quote opens a quoted cell only at the start of a cell. After the closing quote,
      // ReadQuoted has made sure that a comma, a line end or the end of the text follows, so the
      // unquoted loop adds nothing.
      if (m_pos < m_text.size() && m_text[m_pos] == '"' && cell.empty()) {
        // The record comes back with its error and any cells read so far. A quote that never
        // closes has already reached the end of the text.
        if (!ReadQuoted(cell, record)) {
          SkipToLineEnd();
          return true;
        }
      }
      // Up to the next comma or line end, unquoted.
      while (m_pos < m_text.size() && m_text[m_pos] != ',' && m_text[m_pos] != '\n' &&
             m_text[m_pos] != '\r') {
        if (m_text[m_pos] == '"' && record.error.empty())
          record.error = "a quote inside a cell that does not start with one";
        cell += m_text[m_pos++];
      }
      // A trailing comma still yields an empty last cell: "a,b," gives three cells.
      record.cells.push_back(std::move(cell));
      cell = std::string();
      cell.reserve(64);
      // Text that ends without a line end still yields its last record.
      if (m_pos >= m_text.size()) return true;
      if (m_text[m_pos] == ',') {
        ++m_pos;
        continue;
      }
      EndLine();
      return true;
    }
  }

 private:
  // Reads a quoted cell up to its closing quote; false (with the error) when it never closes
  // or something other than a comma or line end follows it.
  bool ReadQuoted(std::string& cell, Record& record) {
    // Steps past the opening quote.
    ++m_pos;
    for (;;) {
      if (m_pos >= m_text.size()) {
        record.error = "a quoted cell that is never closed";
        return false;
      }
      const char c = m_text[m_pos++];
      if (c == '"') {
        // A doubled quote stands for one quote inside the cell.
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
          cell += '"';
          ++m_pos;
          continue;
        }
        if (m_pos < m_text.size() && m_text[m_pos] != ',' && m_text[m_pos] != '\n' &&
            m_text[m_pos] != '\r') {
          record.error = "text after the closing quote of a cell";
          return false;
        }
        return true;
      }
      // Counts line ends inside the cell, with CR LF counted once at the LF, so later records
      // still get the right line number.
      if (c == '\n' || (c == '\r' && (m_pos >= m_text.size() || m_text[m_pos] != '\n'))) ++m_line;
      cell += c;
    }
  }
  void EndLine() {
    // CR LF is one line end, and so is a lone CR or a lone LF.
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') ++m_pos;
    ++m_pos;
    ++m_line;
  }
  void SkipToLineEnd() {
    while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r') ++m_pos;
    if (m_pos < m_text.size()) EndLine();
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
  // Lines are numbered from 1.
  int m_line = 1;
};

std::string LineText(int line) {
  return "line " + std::to_string(line) + ": ";
}

// Also true for a record with no cells.
bool AllEmpty(const std::vector<std::string>& cells) {
  for (const std::string& c : cells)
    if (!Trimmed(c).empty()) return false;
  return true;
}

std::string MacText(const MacBytes& mac) {
  return MACAddressText(mac.data());
}

// Reads one cell of a device line into the entry; false with the error. In a plan with a
// password column a cell is never quoted: a line with a cell too few or too many shifts the
// password into another column.
bool ReadCell(Column column, const std::string& raw, PlanEntry& entry, std::string& error,
              bool quote) {
  // Parsing uses the trimmed cell, while the password uses raw.
  const std::string_view cell = Trimmed(raw);
  const auto shown = [&cell, quote] {
    return quote ? QuotedCell(cell) : std::string("the cell (not shown: the plan has passwords)");
  };
  // An empty cell leaves the value unset, except for mac, which every line needs. A password cell
  // of only blanks trims to empty and so leaves no password.
  if (cell.empty() && column != Column::Mac) return true;
  switch (column) {
    case Column::Mac:
    case Column::NewMac: {
      const char* name = column == Column::Mac ? "mac" : "new_mac";
      if (cell.empty()) {
        error = "no mac: every line names its device by its MAC address";
        return false;
      }
      MacBytes mac{};
      if (!ParseTypedMACAddress(cell, mac.data())) {
        error = std::string(name) + ": " + shown() +
                " is not a MAC address (six hexadecimal pairs, like 00-1A-2B-3C-4D-5E)";
        return false;
      }
      if (column == Column::Mac)
        entry.mac = mac;
      else
        entry.newMac = mac;
      return true;
    }
    case Column::Ip:
    case Column::Mask:
    case Column::Gateway: {
      const char* name = column == Column::Ip ? "ip" : column == Column::Mask ? "mask" : "gateway";
      std::uint32_t value = 0;
      if (!ParseTypedIPAddress(cell, value)) {
        error = std::string(name) + ": " + shown() +
                " is not an IPv4 address (four numbers 0 to 255, like 10.0.0.5)";
        return false;
      }
      (column == Column::Ip     ? entry.ip
       : column == Column::Mask ? entry.mask
                                : entry.gateway) = value;
      return true;
    }
    case Column::Name:
      entry.name = std::string(cell);
      return true;
    case Column::Restore: {
      std::string word(cell);
      for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (word != "yes" && word != "no") {
        error = "restore: " + shown() + " is neither yes nor no";
        return false;
      }
      entry.restore = word == "yes";
      return true;
    }
    case Column::Password:
      // As written: blanks may be part of a password.
      if (raw.size() > DEVICE_PASSWORD_MAX) {
        error = "password: longer than 8 bytes";
        return false;
      }
      entry.password = raw;
      return true;
  }
  return true;
}

}  // namespace

PlanText ReadPlan(std::string_view text) {
  PlanText plan;
  CsvSplitter splitter(text);
  Record record;
  std::vector<Column> columns;
  bool header = false;
  // Skips blank records; the first other record, readable or not, is taken as the header.
  while (!header && splitter.Next(record)) {
    if (record.error.empty() && AllEmpty(record.cells)) continue;
    header = true;
    if (!record.error.empty()) {
      plan.errors.push_back(LineText(record.line) + record.error);
      return plan;
    }
    bool hasMac = false;
    // A device line where the header belongs may hold a password: none of it is quoted.
    for (const std::string& raw : record.cells) {
      MacBytes mac{};
      if (ParseTypedMACAddress(Trimmed(raw), mac.data())) {
        plan.errors.push_back(LineText(record.line) +
                              "no header: a plan starts with a line such as mac,ip,mask,gateway");
        for (std::string& cell : record.cells) SecureWipe(cell);
        return plan;
      }
    }
    for (const std::string& raw : record.cells) {
      Column column;
      const std::string_view name = Trimmed(raw);
      if (!ColumnNamed(std::string(name), column)) {
        plan.errors.push_back(LineText(record.line) + "unknown column " + QuotedCell(name) +
                              " (a plan has mac, ip, mask, gateway, new_mac, name, restore, "
                              "password)");
        continue;
      }
      // A repeated column is reported but still added; the errors stop the read at 649 before any
      // device line.
      for (Column seen : columns)
        if (seen == column)
          plan.errors.push_back(LineText(record.line) + "the column " + std::string(name) +
                                " is there twice");
      hasMac = hasMac || column == Column::Mac;
      plan.hasPasswordColumn = plan.hasPasswordColumn || column == Column::Password;
      columns.push_back(column);
    }
    if (!hasMac)
      plan.errors.push_back(LineText(record.line) +
                            "the header has no mac column: every line names its device by its "
                            "MAC address");
  }
  // Empty text or nothing but blank lines.
  if (!header) {
    plan.errors.push_back(
        "line 1: no header: a plan starts with a line such as mac,ip,mask,gateway");
    return plan;
  }
  if (!plan.errors.empty()) return plan;

  // Where each device, new address and new MAC first stands, for the lines that repeat them.
  std::map<MacBytes, int> devices;
  std::map<std::uint32_t, std::pair<int, bool>> addresses;  // line, restored there
  std::map<MacBytes, int> newMacs;
  while (splitter.Next(record)) {
    const std::string at = LineText(record.line);
    if (!record.error.empty()) {
      plan.errors.push_back(at + record.error);
      continue;
    }
    if (AllEmpty(record.cells)) continue;
    // More cells than the header has is refused, while fewer are padded with empty strings below.
    if (record.cells.size() > columns.size()) {
      plan.errors.push_back(at + std::to_string(record.cells.size()) + " cells, the header has " +
                            std::to_string(columns.size()));
      continue;
    }
    PlanEntry entry;
    entry.line = record.line;
    std::string error;
    bool good = true;
    // Stops at the first bad cell, so each line gets one error.
    for (std::size_t k = 0; k < columns.size() && good; ++k)
      good = ReadCell(columns[k], k < record.cells.size() ? record.cells[k] : std::string(), entry,
                      error, !plan.hasPasswordColumn);
    // Wiped before any of the continues below.
    for (std::string& cell : record.cells) SecureWipe(cell);
    if (!good) {
      plan.errors.push_back(at + error);
      continue;
    }
    // The first line that names a device keeps it in the map, so later repeats all point back to
    // that line.
    if (auto [it, added] = devices.emplace(entry.mac, record.line); !added) {
      plan.errors.push_back(at + MacText(entry.mac) + " is on line " + std::to_string(it->second) +
                            " too: one device, one line");
      continue;
    }
    if (entry.ip) {
      auto [it, added] = addresses.emplace(*entry.ip, std::make_pair(record.line, entry.restore));
      if (!added && !(entry.restore && it->second.second)) {
        plan.errors.push_back(at + "the address " + AddressText(*entry.ip) + " is given on line " +
                              std::to_string(it->second.first) +
                              " too: two devices cannot share it");
        continue;
      }
    }
    if (entry.newMac) {
      if (auto [it, added] = newMacs.emplace(*entry.newMac, record.line); !added) {
        plan.errors.push_back(at + "the new MAC address " + MacText(*entry.newMac) +
                              " is given on line " + std::to_string(it->second) + " too");
        continue;
      }
    }
    plan.entries.push_back(std::move(entry));
  }
  // Wipes the last record's cells; Next wiped the earlier ones as it reused the record.
  for (std::string& cell : record.cells) SecureWipe(cell);
  return plan;
}
