// The export writers with hostile device names: CSV fields quoted and read back by an RFC 4180
// reader, JSON strings escaped and read back by a strict JSON reader, tab-separated lines that
// stay one line of six fields, and never a byte that is not UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "export/ExportFormats.h"
#include "text/Utf8.h"

namespace {

// The CSV writer adds Interface and Warnings after these six headings, as records[0] shows.
const std::array<std::string, 6> kHeadings = {"Device Name", "IP Address", "Subnet Mask",
                                              "Gateway IP",  "MAC",        "Version"};

// Every field is fixed except the name, so any difference between records comes from the name.
DeviceFacts Device(const std::string& name) {
  DeviceFacts d;
  d.name = name;
  d.ip = "10.77.1.10";
  d.mask = "255.255.255.0";
  d.gateway = "10.77.1.1";
  d.mac = "00-1A-2B-01-00-01";
  d.version = "1.20";
  d.model = 31;
  d.interfaceName = "eth0";
  d.localAddress = "10.77.1.2/24";
  return d;
}

// Names off the wire that have broken exports: every character a format gives a meaning to,
// control characters, and bytes that are not UTF-8 (a lone lead, a stray continuation, an
// overlong form, a cut-off sequence).
const std::vector<std::string> kHostileNames = {
    "plain",     "a,b",         "say \"hi\"",   "\"",          "line\nbreak",  "cr\rlf\r\n",
    "tab\there", "back\\slash", "\x01\x1f\x7f", "\xC2\x85 C1", "\xE2\x80\xA8", "\xFF",
    "A\x80Z",    "\xC0\xAF",    "\xE6\x97",     "日本語",      " spaced ",     "",
    "=1+1",      ",\"\n\r\t\\",
};

// Text is valid UTF-8 exactly when AppendValid leaves it unchanged.
bool IsUtf8(const std::string& text) {
  std::string fixed;
  utf8::AppendValid(fixed, text);
  return fixed == text;
}

std::string WellFormed(const std::string& text) {
  std::string fixed;
  utf8::AppendValid(fixed, text);
  return fixed;
}

// What a CSV cell for people holds of a text: well-formed, each control character U+FFFD, and
// an apostrophe before a leading =, +, - or @.
std::string ForPeople(const std::string& text) {
  const std::string good = WellFormed(text);
  std::string out;
  for (std::size_t i = 0; i < good.size();) {
    if (const std::size_t n = utf8::ControlLength(good, i)) {
      out += "\xEF\xBF\xBD";
      i += n;
    } else {
      out += good[i++];
    }
  }
  // Only the first byte is checked, after replacement, so " =1" and "a=b" stay as they are.
  if (!out.empty() && std::string("=+-@").find(out[0]) != std::string::npos) out.insert(0, "'");
  return out;
}

// An RFC 4180 reader: records end with CR LF; a quoted field may hold anything, its quotes
// doubled. Fails the test on anything else.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Starts with one record of one empty field. A comma opens a field, and CR LF opens a record
  // only when more text follows, so the final CR LF adds no empty record.
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  std::size_t i = 0;
  while (i < text.size()) {
    std::string& field = records.back().back();
    // A quote opens a quoted field only at the start of a field. A quote later in an unquoted
    // field is reported by the unquoted branch below.
    if (text[i] == '"' && field.empty()) {
      for (++i;; ++i) {
        if (i >= text.size()) {
          ADD_FAILURE() << "unterminated quoted field";
          return records;
        }
        if (text[i] == '"') {
          // A doubled quote inside a quoted field stands for one quote.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field += text[i];
        }
      }
      // After a closing quote only a comma, CR or the end of text may follow. The CR is then
      // checked by the CR LF branch.
      if (i < text.size() && text[i] != ',' && text[i] != '\r')
        ADD_FAILURE() << "text after a closing quote at " << i;
      continue;
    }
    if (text[i] == ',') {
      records.back().emplace_back();
      ++i;
    } else if (text.compare(i, 2, "\r\n") == 0) {
      i += 2;
      if (i < text.size()) records.emplace_back(1);
    } else {
      // A lone CR not followed by LF also ends up here and fails.
      if (text[i] == '"' || text[i] == '\r' || text[i] == '\n')
        ADD_FAILURE() << "unquoted special character at " << i;
      field += text[i++];
    }
  }
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
    ADD_FAILURE() << "the last record does not end with CR LF";
  return records;
}

// A strict JSON reader for what the writer emits: values are strings, numbers, arrays and
// objects; a string is returned decoded to UTF-8. Fails the test on anything not JSON.
class JsonReader {
 public:
  struct Value {
    enum Kind { String, Number, Array, Object } kind = String;
    std::string text;                                    // string, number
    std::vector<Value> items;                            // array
    std::vector<std::pair<std::string, Value>> members;  // object
    // A missing key records a failure and returns an empty static Value, so the test can go on
    // without a crash.
    const Value& operator[](const std::string& key) const {
      for (const auto& [k, v] : members)
        if (k == key) return v;
      static const Value none;
      ADD_FAILURE() << "no key " << key;
      return none;
    }
  };

  explicit JsonReader(std::string text) : m_text(std::move(text)) {}
  Value Document() {
    Value v = Read();
    Blank();
    if (m_at != m_text.size()) Fail("text after the document");
    return v;
  }

 private:
  // Only the first failure is reported. Jumping to the end makes every later read stop at once.
  void Fail(const std::string& what) {
    if (!m_failed) ADD_FAILURE() << what << " at byte " << m_at;
    m_failed = true;
    m_at = m_text.size();
  }
  void Blank() {
    while (m_at < m_text.size() && std::string(" \t\r\n").find(m_text[m_at]) != std::string::npos)
      ++m_at;
  }
  bool Take(char c) {
    Blank();
    if (m_at < m_text.size() && m_text[m_at] == c) {
      ++m_at;
      return true;
    }
    return false;
  }
  // Numbers are taken as digits and minus signs only, which is all the writer emits for model and
  // format_version.
  Value Read() {
    Blank();
    Value v;
    if (m_at >= m_text.size()) {
      Fail("no value");
    } else if (Take('[')) {
      v.kind = Value::Array;
      if (Take(']')) return v;
      // After a non-empty [ or {, at least one item is read. A comma then demands another, so a
      // trailing comma fails at Read.
      do v.items.push_back(Read());
      while (Take(','));
      if (!Take(']')) Fail("no ] ");
    } else if (Take('{')) {
      v.kind = Value::Object;
      if (Take('}')) return v;
      do {
        Blank();
        std::string key = String();
        if (!Take(':')) Fail("no :");
        v.members.emplace_back(key, Read());
      } while (Take(','));
      if (!Take('}')) Fail("no }");
    } else if (m_text[m_at] == '"') {
      v.text = String();
    } else {
      v.kind = Value::Number;
      while (m_at < m_text.size() &&
             (isdigit(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '-'))
        v.text += m_text[m_at++];
      if (v.text.empty()) Fail("not a value");
    }
    return v;
  }
  std::string String() {
    std::string out;
    if (m_at >= m_text.size() || m_text[m_at] != '"') {
      Fail("no string");
      return out;
    }
    for (++m_at; m_at < m_text.size(); ++m_at) {
      const auto c = static_cast<unsigned char>(m_text[m_at]);
      if (c == '"') {
        ++m_at;
        return out;
      }
      // Bytes below 0x20 must be escaped in JSON, so a raw one fails.
      if (c < 0x20) Fail("raw control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (++m_at >= m_text.size()) break;
      const char e = m_text[m_at];
      const std::string simple = "\"\\/bfnrt";
      const std::string meant = "\"\\/\b\f\n\r\t";
      if (auto k = simple.find(e); k != std::string::npos) {
        out += meant[k];
      } else if (e == 'u' && m_at + 4 < m_text.size()) {
        const unsigned code = std::stoul(m_text.substr(m_at + 1, 4), nullptr, 16);
        m_at += 4;
        // One escape cannot give a character above U+FFFF, and surrogates are refused. Such
        // characters must therefore appear raw in the text.
        if (code >= 0xD800 && code <= 0xDFFF) Fail("surrogate escape");
        // The code point is encoded as UTF-8: for example, 0x2028 gives E2, 0x80 | 0x00 = 80, and
        // 0x80 | 0x28 = A8.
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
      } else {
        Fail("bad escape");
      }
    }
    // Reached when the text ends inside a string, including straight after a backslash.
    Fail("unterminated string");
    return out;
  }

  std::string m_text;
  std::size_t m_at = 0;
  bool m_failed = false;
};

TEST(ExportCsv, HostileNamesComeBackNeutralisedInOneRecordEach) {
  std::vector<DeviceFacts> devices;
  for (const std::string& name : kHostileNames) devices.push_back(Device(name));
  // Two warnings are joined by one space in the eighth field, and an empty interface gives an
  // empty seventh field.
  devices[1].warnings = {"outside-subnet", "duplicate-ip"};
  devices[2].interfaceName = "";
  const std::string csv = WriteCsv(devices, kHeadings);
  EXPECT_TRUE(IsUtf8(csv));

  const auto records = ReadCsv(csv);
  // One header plus one record per name shows that no name split its record or merged into
  // another.
  ASSERT_EQ(records.size(), kHostileNames.size() + 1);
  EXPECT_EQ(records[0],
            (std::vector<std::string>{"Device Name", "IP Address", "Subnet Mask", "Gateway IP",
                                      "MAC", "Version", "Interface", "Warnings"}));
  for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
    const auto& r = records[i + 1];
    ASSERT_EQ(r.size(), 8u) << i;
    EXPECT_EQ(r[0], ForPeople(kHostileNames[i])) << i;
    EXPECT_EQ(r[1], "10.77.1.10");
    EXPECT_EQ(r[5], "1.20");
    EXPECT_EQ(r[6], i == 2 ? "" : "eth0");
    EXPECT_EQ(r[7], i == 1 ? "outside-subnet duplicate-ip" : "");
  }
}

TEST(ExportCsv, QuotesOnlyWhatNeedsItNeutralisesControlsAndDefangsFormulas) {
  const struct {
    const char* name;
    const char* field;
  } cases[] = {
      {"plain", "plain"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\nb",
       "a\xEF\xBF\xBD"
       "b"},
      {"a\rb,",
       "\"a\xEF\xBF\xBD"
       "b,\""},
      {"tab\there", "tab\xEF\xBF\xBDhere"},
      {"\x1b[2Jx", "\xEF\xBF\xBD[2Jx"},
      {" spaced ", " spaced "},
      {"", ""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+49 30", "'+49 30"},
      {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"a=b", "a=b"},
      {" =1", " =1"},
  };
  for (const auto& c : cases) {
    const std::string csv = WriteCsv({Device(c.name)}, kHeadings);
    const std::string row = csv.substr(csv.find("\r\n") + 2);
    EXPECT_EQ(row.substr(0, row.find(",10.77.1.10,")), c.field) << c.name;
  }
  // With no devices, only the header line is written.
  EXPECT_EQ(WriteCsv({}, kHeadings),
            "Device Name,IP Address,Subnet Mask,Gateway IP,MAC,Version,Interface,Warnings\r\n");
}

// Unlike CSV, JSON keeps control characters through escapes, so a name comes back as WellFormed,
// not ForPeople. Device 3 checks model 7 and empty strings for interface and local_address.
TEST(ExportJson, HostileNamesComeBackAsTheyWereFromValidJson) {
  std::vector<DeviceFacts> devices;
  for (const std::string& name : kHostileNames) devices.push_back(Device(name));
  devices[0].warnings = {"outside-subnet", "link-local"};
  devices[3].model = 7;
  devices[3].interfaceName = "";
  devices[3].localAddress = "";
  const std::string json = WriteJson(devices);
  EXPECT_TRUE(IsUtf8(json));

  const JsonReader::Value doc = JsonReader(json).Document();
  ASSERT_EQ(doc.kind, JsonReader::Value::Array);
  ASSERT_EQ(doc.items.size(), kHostileNames.size());
  for (std::size_t i = 0; i < kHostileNames.size(); ++i) {
    const auto& o = doc.items[i];
    ASSERT_EQ(o.kind, JsonReader::Value::Object);
    std::vector<std::string> keys;
    for (const auto& m : o.members) keys.push_back(m.first);
    // The keys and their order are fixed for every object.
    EXPECT_EQ(keys, (std::vector<std::string>{"format_version", "name", "ip", "mask", "gateway",
                                              "mac", "version", "model", "interface",
                                              "local_address", "warnings"}));
    EXPECT_EQ(o["format_version"].text, "1");
    EXPECT_EQ(o["name"].text, WellFormed(kHostileNames[i])) << i;
    EXPECT_EQ(o["ip"].text, "10.77.1.10");
    EXPECT_EQ(o["mac"].text, "00-1A-2B-01-00-01");
    EXPECT_EQ(o["model"].kind, JsonReader::Value::Number);
    EXPECT_EQ(o["model"].text, i == 3 ? "7" : "31");
    EXPECT_EQ(o["interface"].text, i == 3 ? "" : "eth0");
    EXPECT_EQ(o["local_address"].text, i == 3 ? "" : "10.77.1.2/24");
    ASSERT_EQ(o["warnings"].kind, JsonReader::Value::Array);
    EXPECT_EQ(o["warnings"].items.size(), i == 0 ? 2u : 0u);
  }
  EXPECT_EQ(doc.items[0]["warnings"].items[1].text, "link-local");
}

TEST(ExportJson, EscapesControlsQuotesAndLineSeparators) {
  const struct {
    const char* name;
    const char* literal;
  } cases[] = {
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"\n\r\t\x01\x1f", "\"\\u000a\\u000d\\u0009\\u0001\\u001f\""},
      {"\x7f\xC2\x80\xC2\x9F", "\"\\u007f\\u0080\\u009f\""},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\""},
      {"\xFF", "\"\xEF\xBF\xBD\""},
      {"/é", "\"/é\""},
  };
  for (const auto& c : cases) {
    const std::string json = WriteJson({Device(c.name)});
    const std::size_t at = json.find("\"name\": ") + 8;
    EXPECT_EQ(json.substr(at, json.find(", \"ip\"") - at), c.literal) << c.name;
  }
  // An empty list is an empty array followed by a newline.
  EXPECT_EQ(WriteJson({}), "[]\n");
}

// Any bytes at all as a name: the document stays JSON and UTF-8, the CSV one record.
TEST(ExportFormats, RandomBytesNeverBreakADocument) {
  // A fixed seed makes each round repeat, and the round number in the messages locates a failing
  // name.
  std::mt19937 random(20261212);
  for (int round = 0; round < 300; ++round) {
    // Names of 0 to 17 bytes of any value, NUL included.
    std::string name(random() % 18, '\0');
    for (char& c : name) c = static_cast<char>(random() % 256);
    const std::vector<DeviceFacts> devices = {Device(name)};
    const std::string json = WriteJson(devices);
    const std::string csv = WriteCsv(devices, kHeadings);
    const std::string tsv = WriteTsv(devices);
    ASSERT_TRUE(IsUtf8(json) && IsUtf8(csv) && IsUtf8(tsv)) << round;
    const auto doc = JsonReader(json).Document();
    ASSERT_EQ(doc.items.size(), 1u) << round;
    EXPECT_EQ(doc.items[0]["name"].text, WellFormed(name)) << round;
    const auto records = ReadCsv(csv);
    ASSERT_EQ(records.size(), 2u) << round;
    EXPECT_EQ(records[1][0], ForPeople(name)) << round;
    // Exactly one newline and five tabs means one line of six fields. No tab or line break from
    // the name survives.
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 1) << round;
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\t'), 5) << round;
  }
}

TEST(ExportTsv, OneLineOfSixTextsAndNoControlCharacters) {
  DeviceFacts plain = Device("Lab-1");
  plain.warnings = {"duplicate-ip"};  // not a column of the list
  EXPECT_EQ(WriteTsv({plain, Device("日本")}),
            "Lab-1\t10.77.1.10\t255.255.255.0\t10.77.1.1\t00-1A-2B-01-00-01\t1.20\n"
            "日本\t10.77.1.10\t255.255.255.0\t10.77.1.1\t00-1A-2B-01-00-01\t1.20\n");
  const std::string r = "\xEF\xBF\xBD";
  // Tab, newline, ESC, the two-byte C1 character C2 9B and DEL each become one U+FFFD, while "[2J"
  // stays as text.
  const std::string tsv = WriteTsv({Device("a\tb\nc\x1b[2J\xC2\x9B\x7f")});
  EXPECT_EQ(tsv.substr(0, tsv.find('\t')), "a" + r + "b" + r + "c" + r + "[2J" + r + r);
  // With no devices, TSV is empty, with no header.
  EXPECT_EQ(WriteTsv({}), "");
}

TEST(ExportFormats, FormatByNameAndByFileName) {
  ExportFormat f = ExportFormat::Tsv;
  EXPECT_TRUE(ParseExportFormat("csv", f) && f == ExportFormat::Csv);
  EXPECT_TRUE(ParseExportFormat("json", f) && f == ExportFormat::Json);
  EXPECT_TRUE(ParseExportFormat("tsv", f) && f == ExportFormat::Tsv);
  // Only the exact lower-case names are accepted: upper case, extra spaces and unknown names fail.
  for (const char* bad : {"", "JSON", "xml", "csv "}) EXPECT_FALSE(ParseExportFormat(bad, f));

  const struct {
    const char* path;
    ExportFormat format;
  } files[] = {
      {"list.json", ExportFormat::Json},    {"/tmp/A.JSON", ExportFormat::Json},
      {"list.csv", ExportFormat::Csv},      {"list", ExportFormat::Csv},
      {"list.json.csv", ExportFormat::Csv}, {"/tmp/x.json/list", ExportFormat::Csv},
      {".json", ExportFormat::Csv},         {"list.txt", ExportFormat::Csv},
  };
  for (const auto& c : files) EXPECT_EQ(ExportFormatForFile(c.path), c.format) << c.path;
}

}  // namespace
