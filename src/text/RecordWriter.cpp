/*
 * Builds records into one string buffer. BeginRecord, then Text/Number/Words/groups, then
 * EndRecord per record; Finish or Take hands the text out. m_first decides whether a separator
 * goes before the next member or cell, and m_records decides JSON's comma and closing. The format
 * fixes which of these writes anything: groups and keys exist only in JSON, while headers and
 * cells exist only in TSV and CSV.
 */
#include "text/RecordWriter.h"

#include "text/DelimitedText.h"
#include "text/JsonText.h"

void AppendCsvCellForPeople(std::string& out, std::string_view text) {
  // For example, -1 becomes the cell '-1. The apostrophe is added before CSV quoting, so "=A,B" is
  // written as "'=A,B".
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) {
    std::string defanged = "'";
    defanged += text;
    AppendCsvField(out, defanged);
    return;
  }
  AppendCsvField(out, text);
}

std::string Neutralised(std::string_view text) {
  std::string out;
  AppendTsvField(out, text);
  return out;
}

RecordWriter::RecordWriter(RecordFormat format, int version, CsvReader csvReader)
    : m_format(format), m_version(version), m_csvReader(csvReader) {
  // A JSON array opens here; Finish closes it.
  if (m_format == RecordFormat::Json) m_out = "[";
}

void RecordWriter::Header(const std::vector<std::string_view>& names) {
  if (m_format == RecordFormat::Json || m_format == RecordFormat::JsonLines) return;
  BeginRecord();
  for (std::string_view name : names) Cell(name);
  EndRecord();
  // The header line is not a record, so the count of data records starts from zero again.
  m_records = 0;
}

void RecordWriter::BeginRecord() {
  m_first = true;
  switch (m_format) {
    case RecordFormat::Json:
      // A comma goes before every object but the first, and each object starts on its own indented
      // line.
      m_out += m_records == 0 ? "\n  " : ",\n  ";
      [[fallthrough]];
    case RecordFormat::JsonLines:
      m_out += "{\"format_version\": " + std::to_string(m_version);
      // format_version is already a member, so the next Key writes ", " before its key.
      m_first = false;
      break;
    case RecordFormat::Tsv:
    case RecordFormat::Csv:
      break;
  }
}

void RecordWriter::Key(std::string_view key) {
  if (!m_first) m_out += ", ";
  m_first = false;
  AppendJsonString(m_out, key);
  m_out += ": ";
}

void RecordWriter::Cell(std::string_view text) {
  // CSV separates cells with commas, and TSV with tabs.
  if (!m_first) m_out += m_format == RecordFormat::Csv ? ',' : '\t';
  m_first = false;
  if (m_format == RecordFormat::Tsv)
    AppendTsvField(m_out, text);
  else if (m_csvReader == CsvReader::People)
    AppendCsvCellForPeople(m_out, text);
  else
    AppendCsvField(m_out, text);
}

void RecordWriter::Text(std::string_view key, std::string_view text) {
  if (m_format == RecordFormat::Tsv || m_format == RecordFormat::Csv) return Cell(text);
  Key(key);
  AppendJsonString(m_out, text);
}

void RecordWriter::Number(std::string_view key, long long value) {
  if (m_format == RecordFormat::Tsv || m_format == RecordFormat::Csv)
    return Cell(std::to_string(value));
  Key(key);
  m_out += std::to_string(value);
}

void RecordWriter::Words(std::string_view key, const std::vector<std::string>& words) {
  if (m_format == RecordFormat::Tsv || m_format == RecordFormat::Csv) {
    std::string joined;
    for (const std::string& word : words) {
      if (!joined.empty()) joined += ' ';
      joined += word;
    }
    return Cell(joined);
  }
  Key(key);
  m_out += '[';
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0) m_out += ", ";
    AppendJsonString(m_out, words[k]);
  }
  m_out += ']';
}

void RecordWriter::BeginGroup(std::string_view key) {
  if (m_format == RecordFormat::Tsv || m_format == RecordFormat::Csv) return;
  Key(key);
  m_out += '{';
  m_first = true;
}

void RecordWriter::EndGroup() {
  if (m_format == RecordFormat::Tsv || m_format == RecordFormat::Csv) return;
  m_out += '}';
  m_first = false;
}

void RecordWriter::EndRecord() {
  switch (m_format) {
    case RecordFormat::Json:
      m_out += '}';
      break;
    case RecordFormat::JsonLines:
      m_out += "}\n";
      break;
    case RecordFormat::Tsv:
      m_out += '\n';
      break;
    case RecordFormat::Csv:
      m_out += "\r\n";
      break;
  }
  ++m_records;
}

std::string RecordWriter::Finish() {
  // With no records the result is "[]\n"; otherwise the last object is followed by "\n]\n".
  if (m_format == RecordFormat::Json) m_out += m_records == 0 ? "]\n" : "\n]\n";
  std::string out = std::move(m_out);
  // A moved-from string is valid but unspecified, so it is cleared before the writer is reused.
  m_out.clear();
  return out;
}

std::string RecordWriter::Take() {
  std::string out = std::move(m_out);
  m_out.clear();
  return out;
}
