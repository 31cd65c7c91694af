// Fields of tab-separated and comma-separated text: the record writer's cells (RecordWriter),
// and the plans' and messages' own.
#pragma once

#include <string>
#include <string_view>

// A TSV field: a control character inside (a tab or line break in a name off the wire) would
// split a field or a line, or reach a terminal as a command, so it is written as U+FFFD; bytes
// that are not UTF-8 too.
void AppendTsvField(std::string& out, std::string_view text);

// An RFC 4180 field: quoted, its quotes doubled, when it holds a comma or a quote. A control
// character (CR, LF, tab, ESC ...) is written as U+FFFD, as in TSV: a spreadsheet or a terminal
// shown the file must not take it as a line break or a command. Bytes that are not UTF-8 are
// written as U+FFFD.
void AppendCsvField(std::string& out, std::string_view text);
