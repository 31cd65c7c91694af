// The one output layer of records: every list, outcome and event the program prints or saves
// as TSV, CSV or JSON is written here, so that escaping and the neutralising of hostile text
// happen in one place.
//
//   tsv        one record a line, fields separated by tabs
//   csv        RFC 4180 with CR LF line ends; a header line of the column names first
//   json       an array, one object a line
//   json lines one object a line, nothing around them (for output that never ends)
//
// No text leaves here with a control character in it (a device name's ESC would reach a
// terminal as a command): TSV and CSV write each one as U+FFFD, JSON as a \u00XX escape. Bytes
// that are not UTF-8 become U+FFFD. CSV written for people defangs formula cells (see
// AppendCsvCellForPeople). Every JSON object starts with "format_version", the version of its
// output's schema.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class RecordFormat { Tsv, Csv, Json, JsonLines };

// Who reads a CSV: people open it in a spreadsheet (formula cells defanged), programs read it
// back as it was (the plans).
enum class CsvReader { People, Program };

// A cell of CSV for people: one that starts with =, +, - or @ would be a formula to a
// spreadsheet (=HYPERLINK(...) in a device name runs on a double click), so it gets a leading
// apostrophe, which spreadsheets take as "text" and do not show.
void AppendCsvCellForPeople(std::string& out, std::string_view text);

// A message for people (standard error) that may quote text off the network: each control
// character written as U+FFFD and bytes that are not UTF-8 too, so that a device name's ESC
// cannot command the terminal.
std::string Neutralised(std::string_view text);

class RecordWriter {
 public:
  // version: the schema version every JSON object carries.
  RecordWriter(RecordFormat format, int version, CsvReader csvReader = CsvReader::People);

  // TSV and CSV: the first line, the columns' names; JSON: nothing.
  void Header(const std::vector<std::string_view>& names);

  void BeginRecord();
  // A text: a JSON string member, or the next cell.
  void Text(std::string_view key, std::string_view text);
  // A whole number: a JSON number, or the next cell.
  void Number(std::string_view key, long long value);
  // A list of words: a JSON array of strings (empty: []), or one cell with the words separated
  // by blanks.
  void Words(std::string_view key, const std::vector<std::string>& words);
  // A JSON object inside the record; TSV and CSV write its members as the next cells.
  void BeginGroup(std::string_view key);
  void EndGroup();
  void EndRecord();

  // What was written; for json, the array closed.
  std::string Finish();
  // json lines, tsv: what was written so far, taken out (one event at a time).
  std::string Take();

 private:
  void Key(std::string_view key);
  void Cell(std::string_view text);

  RecordFormat m_format;
  int m_version;
  CsvReader m_csvReader;
  std::string m_out;
  std::size_t m_records = 0;
  bool m_first = true;  // no member or cell yet at this level
};
