// The device record of one row of the device list: the row text of six NUL-ended fields
// (name, IP address, subnet mask, gateway, MAC address, version), the row's picture, and the
// numeric sort keys of the address and version fields, read once from the field texts so that
// the row comparison never parses text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "protocol/DevicePacket.h"

class CDeviceRecord final {
 public:
  enum Field { NAME, IP_ADDRESS, SUBNET_MASK, GATEWAY, MAC_ADDRESS, VERSION, FIELD_COUNT };
  static constexpr int IMAGE_UNKNOWN_MODEL = 1;
  static constexpr int IMAGE_KNOWN_MODEL = 2;

  // A known model's row shows its name, gateway and version; another's shows "Unknown",
  // 0.0.0.0 and 0.00 whatever its reply holds.
  static bool KnownModel(BYTE model) {
    return model == DEVICE_MODEL_NQ710 || model == DEVICE_MODEL_NQ710W;
  }
  // The row of one reply (52 bytes, zero-padded when the datagram was shorter).
  static std::unique_ptr<CDeviceRecord> FromReply(const BYTE reply[DEVICE_PACKET_SIZE]);
  // A row from ready field texts (each must hold no NUL).
  static std::unique_ptr<CDeviceRecord> FromFields(
      const std::array<std::string_view, FIELD_COUNT>& fields, int image, BYTE model = 0);

  CDeviceRecord(const CDeviceRecord&) = delete;
  CDeviceRecord& operator=(const CDeviceRecord&) = delete;
  // The text lives in the same allocation, right after the record.
  static void operator delete(void* p) { ::operator delete(p); }

  // The six fields, each followed by one NUL.
  std::string_view Text() const { return std::string_view(TextStart(), m_nLength); }
  // Field k, NUL-terminated inside Text().
  const char* FieldText(int k) const { return TextStart() + m_nFieldStart[Index(k)]; }
  std::string_view FieldView(int k) const;
  int Image() const { return m_nImage; }
  // The model code of the reply (DEVICE_MODEL_...), whichever name the row shows.
  BYTE Model() const { return m_nModel; }
  // The IP address field as a number, first octet highest.
  std::uint32_t IPKey() const { return m_nIPKey; }
  // The interfaces that heard the device: a set of the view's DeviceOrigins, 0 when not known.
  // Outside the row text: a repeat of the reply on another interface adds to it.
  std::uint32_t HeardOn() const { return m_nHeardOn; }
  void SetHeardOn(std::uint32_t set) { m_nHeardOn = set; }

  // The row order for a sort key: |key| 1 name, 2 IP address, 3 subnet mask, 4 gateway,
  // 5 MAC address, 6 version; a positive key ascending, a negative one descending; equal
  // primary fields (but names) ordered by name ascending; any other key: all rows equal.
  static int Compare(const CDeviceRecord& a, const CDeviceRecord& b, int sortKey);

 private:
  CDeviceRecord() = default;
  static std::size_t Index(int k) { return static_cast<std::size_t>(k); }
  // A record holding a copy of text (the six NUL-ended fields) right after itself.
  static std::unique_ptr<CDeviceRecord> Make(
      std::string_view text, const std::array<std::uint32_t, FIELD_COUNT>& fieldStart, int image,
      BYTE model);
  const char* TextStart() const { return reinterpret_cast<const char*>(this + 1); }
  void ReadSortKeys();

  std::uint32_t m_nLength = 0;
  std::array<std::uint32_t, FIELD_COUNT> m_nFieldStart{};
  // An image index and a model code take a byte each: a long list holds one record a device.
  std::uint8_t m_nImage = IMAGE_UNKNOWN_MODEL;
  BYTE m_nModel = 0;
  std::uint32_t m_nIPKey = 0;
  std::uint32_t m_nMaskKey = 0;
  std::uint32_t m_nGatewayKey = 0;
  std::uint32_t m_nVersionKey = 0;
  std::uint32_t m_nHeardOn = 0;
};
