// Reads a plan from CSV (RFC 4180: fields separated by commas, quoted with double quotes, lines
// ended by LF or CR LF; a UTF-8 byte order mark is skipped). The first line is the header:
// "mac" and any of "ip", "mask", "gateway", "new_mac", "name", "restore", "password", in any
// order and case. Each further line is one device; an empty cell leaves its value as it is,
// a line of empty cells is skipped, a line with fewer cells than the header has empty ones.
//
// Anything else is refused with the line it starts on, and every bad line is told, not only
// the first: an unknown or repeated column, a cell that is not a MAC or IPv4 address as a
// person types them (TypedAddress.h), a password longer than 8 bytes, a "restore" that is
// neither "yes" nor "no", more cells than the header has, a quote that does not close, one
// device on two lines, a new address or new MAC given twice (unless every line with that
// address restores it). A password is never repeated in a message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Plan.h"

struct PlanText {
  std::vector<PlanEntry> entries;   // in file order
  std::vector<std::string> errors;  // "line 3: ...", in line order
  bool hasPasswordColumn = false;
  bool Ok() const { return errors.empty(); }
};

PlanText ReadPlan(std::string_view text);
