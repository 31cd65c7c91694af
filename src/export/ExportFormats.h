// The device list as text for other programs: tab-separated lines (the scan's output and the
// clipboard), CSV (RFC 4180) and JSON. The writers take plain facts, not the view, so that
// every format writes the same rows from the same source.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text/RecordWriter.h"

// The version of the device list's JSON schema (packaging/schemas/scan.schema.json), the value
// of every object's "format_version". It grows when a key changes its meaning or goes away.
constexpr int kDeviceListVersion = 1;

// What the list knows of one device: the six texts as the list shows them, the model code of
// its reply, the interface that heard it with this computer's address and prefix there (both
// empty when not known) and its hint codes.
struct DeviceFacts {
  std::string name;
  std::string ip;
  std::string mask;
  std::string gateway;
  std::string mac;
  std::string version;
  int model = 0;
  std::string interfaceName;
  std::string localAddress;
  std::vector<std::string> warnings;
};

enum class ExportFormat { Tsv, Csv, Json };

// The record writer's format for an export format (json: an array).
RecordFormat RecordFormatOf(ExportFormat format);

// "tsv", "csv", "json": every name ParseExportFormat takes, for completions and help.
const std::vector<const char*>& ExportFormatNames();
// "tsv", "csv" or "json" (as typed on the command line); false for anything else.
bool ParseExportFormat(std::string_view text, ExportFormat& format);
// The format a file name asks for by its extension: JSON for ".json" (any case), CSV else.
ExportFormat ExportFormatForFile(std::string_view path);

// The writers write through the record writer (text/RecordWriter), which neutralises control
// characters in every format and defangs formula cells in CSV.
//
// One line per device, the six texts separated by tabs.
std::string WriteTsv(const std::vector<DeviceFacts>& devices);

// A header row (the six column headings, "Interface", "Warnings"), then one record per device
// with its hint codes separated by blanks. Records end with CR LF; a field holding a comma or
// a quote is quoted, its quotes doubled; a cell starting with =, +, - or @ gets an apostrophe
// in front, so that a spreadsheet shows it as text.
std::string WriteCsv(const std::vector<DeviceFacts>& devices,
                     const std::array<std::string, 6>& headings);

// One array of objects, one object a line: format_version, name, ip, mask, gateway, mac,
// version, model, interface, local_address, warnings. Strings are escaped for any content (quotes,
// backslash, control characters as \u00XX); bytes that are not UTF-8 are written as U+FFFD.
std::string WriteJson(const std::vector<DeviceFacts>& devices);
