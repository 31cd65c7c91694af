/*
 * Builds device records, from a discovery reply or from given field texts, and orders them. Each
 * record keeps its fields as NUL-ended texts in one block placed right after the object in the
 * same allocation, with each field's start in m_nFieldStart. Make copies the text there and reads
 * numeric keys for address, mask, gateway and version once. Compare then orders those fields by
 * number without parsing again, while name and MAC compare as text.
 */
#include "devices/CDeviceRecord.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/system/Resources.h"
#include "protocol/AddressText.h"
#include "res/ResourceIds.h"
#include "text/Utf8.h"

namespace {

// Digits of one dot-separated piece in the given base; what is not a digit ends it.
std::uint32_t ReadPiece(const char*& p, int base) {
  std::uint32_t value = 0;
  for (;; ++p) {
    int d = -1;
    if (*p >= '0' && *p <= '9')
      d = *p - '0';
    else if (base == 16 && *p >= 'A' && *p <= 'F')
      d = *p - 'A' + 10;
    else if (base == 16 && *p >= 'a' && *p <= 'f')
      d = *p - 'a' + 10;
    if (d < 0) break;
    // Field texts are short; the cap only keeps odd input from wrapping.
    if (value < 0x01000000u)
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
  }
  if (*p == '.') ++p;
  return value;
}

// "a.b.c.d" as one number, first octet highest.
std::uint32_t AddressKey(const char* text) {
  std::uint32_t key = 0;
  for (int i = 0; i < 4; ++i) key = (key << 8) | (ReadPiece(text, 10) & 0xFFu);
  return key;
}

// "major.minor" in hexadecimal as one number, major highest.
std::uint32_t VersionKey(const char* text) {
  // Both parts are hexadecimal: "1.0A" gives 0x0001000A, and "1.10" gives 0x00010010, which sorts
  // above it.
  const std::uint32_t major = ReadPiece(text, 16) & 0xFFFFu;
  const std::uint32_t minor = ReadPiece(text, 16) & 0xFFFFu;
  return (major << 16) | minor;
}

int Order(std::uint32_t a, std::uint32_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

int Sign(int v) {
  return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

std::unique_ptr<CDeviceRecord> CDeviceRecord::Make(
    std::string_view text, const std::array<std::uint32_t, FIELD_COUNT>& fieldStart, int image,
    BYTE model) {
  // One allocation for the record and its text: a long list holds one per device.
  void* raw = ::operator new(sizeof(CDeviceRecord) + text.size() + 1);
  std::unique_ptr<CDeviceRecord> record(new (raw) CDeviceRecord);
  char* copy = reinterpret_cast<char*>(record.get() + 1);
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  record->m_nLength = static_cast<std::uint32_t>(text.size());
  record->m_nFieldStart = fieldStart;
  record->m_nImage = static_cast<std::uint8_t>(image);
  record->m_nModel = model;
  record->ReadSortKeys();
  return record;
}

std::unique_ptr<CDeviceRecord> CDeviceRecord::FromReply(const BYTE reply[DEVICE_PACKET_SIZE]) {
  const DEVICE_PACKET packet = DEVICE_PACKET::Read(reply, DEVICE_PACKET_SIZE);
  const bool known = KnownModel(packet.model);
  const std::string_view name = packet.Name();
  // The reply's name is used only when it is non-empty and NUL-terminated in the packet.
  const bool usable = !name.empty() && packet.NameTerminated();

  std::string text;
  text.reserve(96);
  std::array<std::uint32_t, FIELD_COUNT> fieldStart{};
  auto endField = [&](Field k) {
    // Ends the current field with its NUL and records where the next field starts; the first
    // field's start stays 0. After the last field, nothing is recorded.
    text += '\0';
    if (k + 1 < FIELD_COUNT) fieldStart[Index(k + 1)] = static_cast<std::uint32_t>(text.size());
  };
  // A known model without a usable name gets its model's name from the string table; an unknown
  // model gets the unknown-model string whatever the reply's name.
  if (known && usable)
    utf8::AppendValid(text, name);
  else if (known)
    text += AfxLoadString(packet.model == DEVICE_MODEL_NQ710 ? IDS_MODEL_NQ710 : IDS_MODEL_NQ710W);
  else
    text += AfxLoadString(IDS_UNKNOWN_MODEL);
  endField(NAME);
  AppendIPAddressText(text, packet.ip);
  endField(IP_ADDRESS);
  AppendIPAddressText(text, packet.mask);
  endField(SUBNET_MASK);
  // For an unknown model, gateway and version are fixed texts, so both of their sort keys read as
  // 0.
  if (known)
    AppendIPAddressText(text, packet.gateway);
  else
    text += "0.0.0.0";
  endField(GATEWAY);
  AppendMACAddressText(text, packet.mac);
  endField(MAC_ADDRESS);
  if (known)
    AppendVersionText(text, packet.versionMajor, packet.versionMinor);
  else
    text += "0.00";
  endField(VERSION);
  return Make(text, fieldStart, known ? IMAGE_KNOWN_MODEL : IMAGE_UNKNOWN_MODEL, packet.model);
}

std::unique_ptr<CDeviceRecord> CDeviceRecord::FromFields(
    const std::array<std::string_view, FIELD_COUNT>& fields, int image, BYTE model) {
  std::string text;
  std::array<std::uint32_t, FIELD_COUNT> fieldStart{};
  for (int k = 0; k < FIELD_COUNT; ++k) {
    // Each field starts where the text so far ends, so the starts come out in field order, like
    // FromReply's.
    fieldStart[Index(k)] = static_cast<std::uint32_t>(text.size());
    const std::string_view f = fields[Index(k)];
    // A NUL would end the field early; the text stops there, as the row text would.
    text.append(f.substr(0, f.find('\0')));
    text += '\0';
  }
  return Make(text, fieldStart, image, model);
}

// The length comes from strlen, so the view ends at the field's own NUL.
std::string_view CDeviceRecord::FieldView(int k) const {
  const char* start = FieldText(k);
  return std::string_view(start, std::strlen(start));
}

void CDeviceRecord::ReadSortKeys() {
  m_nIPKey = AddressKey(FieldText(IP_ADDRESS));
  m_nMaskKey = AddressKey(FieldText(SUBNET_MASK));
  m_nGatewayKey = AddressKey(FieldText(GATEWAY));
  m_nVersionKey = VersionKey(FieldText(VERSION));
}

int CDeviceRecord::Compare(const CDeviceRecord& a, const CDeviceRecord& b, int sortKey) {
  int primary = 0;
  // The absolute value of sortKey picks the field (1 name, 2 IP, 3 mask, 4 gateway, 5 MAC, 6
  // version), and its sign the direction. Any other value, 0 included, makes every pair equal.
  switch (std::abs(sortKey)) {
    case 1:
      primary = Sign(std::strcmp(a.FieldText(NAME), b.FieldText(NAME)));
      // Sorting by name has no second key: equal names return 0.
      return sortKey < 0 ? -primary : primary;
    case 2:
      primary = Order(a.m_nIPKey, b.m_nIPKey);
      break;
    case 3:
      primary = Order(a.m_nMaskKey, b.m_nMaskKey);
      break;
    case 4:
      primary = Order(a.m_nGatewayKey, b.m_nGatewayKey);
      break;
    case 5:
      primary = Sign(std::strcmp(a.FieldText(MAC_ADDRESS), b.FieldText(MAC_ADDRESS)));
      break;
    case 6:
      primary = Order(a.m_nVersionKey, b.m_nVersionKey);
      break;
    default:
      return 0;
  }
  // Example: with sortKey -2 and equal IP keys, the names decide, lowest first, even though
  // addresses run from highest to lowest.
  if (primary != 0) return sortKey < 0 ? -primary : primary;
  // Ties go by name, lowest first, whichever way the primary field runs.
  return Sign(std::strcmp(a.FieldText(NAME), b.FieldText(NAME)));
}
