// Addresses as a person types them (the MAC dialog, the command line, a plan): strictly read,
// so that a mistyped address is refused instead of being sent to a device as some other one.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/basic_types.h"

// Accepts six groups of one or two hexadecimal digits separated by "-" or by ":" (one kind
// throughout), or twelve hexadecimal digits without separators; blanks around the text are
// ignored, letters may be of either case. False, out unchanged, for anything else.
bool ParseTypedMACAddress(std::string_view text, BYTE out[6]);

// Shown when the typed text is refused.
extern const char* const kTypedMACAddressForm;

// Four decimal numbers 0 to 255 separated by dots, nothing else (no blanks inside, no leading
// zeros beyond a single 0, no missing field): "10.0.0.5". Blanks around the text are ignored.
// The address in host order, first octet highest; false for anything else.
bool ParseTypedIPAddress(std::string_view text, std::uint32_t& out);
