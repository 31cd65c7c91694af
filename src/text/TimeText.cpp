/*
 * Formats a time_t as RFC 3339 UTC, or gives the epoch text if gmtime_r fails.
 */
#include "text/TimeText.h"

std::string Rfc3339Utc(std::time_t when) {
  std::tm utc{};
  char text[32] = "1970-01-01T00:00:00Z";
  if (gmtime_r(&when, &utc) != nullptr)
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
