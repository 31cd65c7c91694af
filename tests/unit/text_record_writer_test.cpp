// The one output layer: the same record in each format, text off the wire neutralised in
// each, formula cells defanged in CSV for people and kept in CSV for programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/RecordWriter.h"

namespace {

// Writes the same two records in any format: the same name each time, models 31 and 32, warnings
// "a" and "b" and then none, and an ip inside a "before" group. The header lists "ip" as a flat
// column, so TSV and CSV put the grouped value in that column, while JSON nests it under "before".
std::string Write(RecordFormat format, const std::string& name, CsvReader reader) {
  RecordWriter out(format, 3, reader);
  out.Header({"name", "model", "warnings", "ip"});
  for (int k = 0; k < 2; ++k) {
    out.BeginRecord();
    out.Text("name", name);
    out.Number("model", 31 + k);
    out.Words("warnings", k == 0 ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{});
    out.BeginGroup("before");
    out.Text("ip", "10.0.0.5");
    out.EndGroup();
    out.EndRecord();
  }
  return out.Finish();
}

TEST(RecordWriter, OneRecordInEachFormat) {
  const std::string r = "\xEF\xBF\xBD";
  const struct {
    RecordFormat format;
    CsvReader reader;
    std::string expected;
  } cases[] = {
      {RecordFormat::Tsv, CsvReader::People,
       "name\tmodel\twarnings\tip\n"
       "=x" +
           r + "[2J,\"\t31\ta b\t10.0.0.5\n=x" + r + "[2J,\"\t32\t\t10.0.0.5\n"},
      {RecordFormat::Csv, CsvReader::People,
       "name,model,warnings,ip\r\n"
       "\"'=x" +
           r + "[2J,\"\"\",31,a b,10.0.0.5\r\n\"'=x" + r + "[2J,\"\"\",32,,10.0.0.5\r\n"},
      {RecordFormat::Csv, CsvReader::Program,
       "name,model,warnings,ip\r\n"
       "\"=x" +
           r + "[2J,\"\"\",31,a b,10.0.0.5\r\n\"=x" + r + "[2J,\"\"\",32,,10.0.0.5\r\n"},
      {RecordFormat::Json, CsvReader::People,
       "[\n"
       "  {\"format_version\": 3, \"name\": \"=x\\u001b[2J,\\\"\", \"model\": 31, \"warnings\": "
       "[\"a\", \"b\"], \"before\": {\"ip\": \"10.0.0.5\"}},\n"
       "  {\"format_version\": 3, \"name\": \"=x\\u001b[2J,\\\"\", \"model\": 32, \"warnings\": "
       "[], \"before\": {\"ip\": \"10.0.0.5\"}}\n"
       "]\n"},
      {RecordFormat::JsonLines, CsvReader::People,
       "{\"format_version\": 3, \"name\": \"=x\\u001b[2J,\\\"\", \"model\": 31, \"warnings\": "
       "[\"a\", \"b\"], \"before\": {\"ip\": \"10.0.0.5\"}}\n"
       "{\"format_version\": 3, \"name\": \"=x\\u001b[2J,\\\"\", \"model\": 32, \"warnings\": "
       "[], \"before\": {\"ip\": \"10.0.0.5\"}}\n"},
  };
  // The format's number goes with any failure so the case can be found.
  for (const auto& c : cases)
    EXPECT_EQ(Write(c.format, "=x\x1b[2J,\"", c.reader), c.expected) << static_cast<int>(c.format);
}

// Even an empty output is whole: JSON gives an empty array, JSON Lines gives nothing, and CSV
// gives its header line ended by CRLF.
TEST(RecordWriter, NothingWrittenIsStillADocument) {
  EXPECT_EQ(RecordWriter(RecordFormat::Json, 1).Finish(), "[]\n");
  EXPECT_EQ(RecordWriter(RecordFormat::JsonLines, 1).Finish(), "");
  RecordWriter csv(RecordFormat::Csv, 1);
  csv.Header({"a", "b"});
  EXPECT_EQ(csv.Finish(), "a,b\r\n");
}

// Each event is taken as it is written; nothing of one is left in the next.
TEST(RecordWriter, TakeHandsOverOneRecordAtATime) {
  // Each Take returns only the text written since the last Take, so the second record comes out
  // without the first.
  RecordWriter out(RecordFormat::JsonLines, 1);
  for (const char* word : {"one", "two"}) {
    out.BeginRecord();
    out.Text("event", word);
    out.EndRecord();
    EXPECT_EQ(out.Take(), std::string("{\"format_version\": 1, \"event\": \"") + word + "\"}\n");
  }
}

// Only '=', '+', '-' or '@' in first place gets an apostrophe. A leading space or an empty cell is
// left alone, and a comma puts quotes around the defanged cell. A leading tab is replaced first,
// so the '=' is no longer first and stays as it is.
TEST(RecordWriter, DefangsOnlyALeadingFormulaCharacter) {
  const struct {
    const char* text;
    const char* cell;
  } cases[] = {
      {"=1+1", "'=1+1"}, {"+4930", "'+4930"},   {"-2", "'-2"},
      {"@A1", "'@A1"},   {"a=b", "a=b"},        {" =1", " =1"},
      {"", ""},          {"=a,b", "\"'=a,b\""}, {"\t=1", "\xEF\xBF\xBD=1"},
  };
  for (const auto& c : cases) {
    std::string cell;
    AppendCsvCellForPeople(cell, c.text);
    EXPECT_EQ(cell, c.cell) << c.text;
  }
}

// A message quoting a name off the network reaches the terminal as text only.
TEST(RecordWriter, MessagesAreNeutralised) {
  // The escape byte and the BEL byte each become the replacement sequence, and the readable text
  // around them stays.
  EXPECT_EQ(Neutralised("refused: Lab\x1b]0;owned\x07 (10.0.0.5)"),
            "refused: Lab\xEF\xBF\xBD]0;owned\xEF\xBF\xBD (10.0.0.5)");
  // The stray 0xFF and the two-byte sequence after it come out as one replacement each, two in
  // all.
  EXPECT_EQ(Neutralised("a\xFF\xC2\x9B"
                        "b"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
  // Well-formed non-ASCII text comes through unchanged, and a '=' is not defanged here; only CSV
  // cells get that.
  EXPECT_EQ(Neutralised("日本 =1"), "日本 =1");
}

}  // namespace
