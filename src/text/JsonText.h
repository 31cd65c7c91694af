// JSON strings for any text: the record writer's (RecordWriter), and the command log's and
// messages' own.
#pragma once

#include <string>
#include <string_view>

// Appends text as a JSON string with its quotes. Bytes that are not UTF-8 become U+FFFD;
// quotes, backslashes and control characters are escaped (\u00XX), and so are U+2028 and
// U+2029, line breaks to JavaScript and to some line-oriented readers.
void AppendJsonString(std::string& out, std::string_view text);
std::string JsonString(std::string_view text);
