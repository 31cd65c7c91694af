// Moments as the program's files and outputs write them.
#pragma once

#include <ctime>
#include <string>

// "2026-03-01T10:00:00Z": RFC 3339, UTC, whole seconds (the command log, watch and diff).
std::string Rfc3339Utc(std::time_t when);
