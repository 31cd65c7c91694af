/*
 * Encodes and decodes the fixed-size device datagram, and builds the requests the tool sends. Read
 * and Write walk the same fields in the same order: magic, command, ip, mask, mac, name, gateway,
 * the two version bytes, model and password. The layout therefore lives in those two lists, and
 * both must change together. Request stamps the magic and a command, and each Make function starts
 * from it, fills only the fields its command uses and ends with SetPassword.
 */
#include "DevicePacket.h"

#include <cstring>

#include "PacketReader.h"
#include "PacketWriter.h"
#include "text/Utf8.h"

DEVICE_PACKET DEVICE_PACKET::Read(const BYTE* data, std::size_t length) {
  DEVICE_PACKET p;
  // The reader never sees more than DEVICE_PACKET_SIZE bytes, however long the datagram is; a
  // shorter one is passed with its own length.
  PacketReader r(data, length < DEVICE_PACKET_SIZE ? length : DEVICE_PACKET_SIZE);
  r.Bytes(p.magic, sizeof p.magic);
  p.command = r.Byte();
  r.Bytes(p.ip, sizeof p.ip);
  r.Bytes(p.mask, sizeof p.mask);
  r.Bytes(p.mac, sizeof p.mac);
  r.Bytes(p.name, sizeof p.name);
  r.Bytes(p.gateway, sizeof p.gateway);
  p.versionMajor = r.Byte();
  p.versionMinor = r.Byte();
  p.model = r.Byte();
  r.Bytes(p.password, sizeof p.password);
  return p;
}

void DEVICE_PACKET::Write(BYTE (&out)[DEVICE_PACKET_SIZE]) const {
  PacketWriter w(out, sizeof out);
  w.Bytes(magic, sizeof magic);
  w.Byte(command);
  w.Bytes(ip, sizeof ip);
  w.Bytes(mask, sizeof mask);
  w.Bytes(mac, sizeof mac);
  w.Bytes(name, sizeof name);
  w.Bytes(gateway, sizeof gateway);
  w.Byte(versionMajor);
  w.Byte(versionMinor);
  w.Byte(model);
  w.Bytes(password, sizeof password);
}

DEVICE_PACKET DEVICE_PACKET::Request(BYTE command) {
  DEVICE_PACKET p;
  p.magic[0] = 'Q';
  p.magic[1] = 'K';
  p.magic[2] = 'Z';
  p.command = command;
  return p;
}

void DEVICE_PACKET::SetPassword(std::string_view text) {
  // Cutting inside a multibyte character would send half of it: stop before it instead.
  const std::size_t n = utf8::PrefixLength(text, DEVICE_PASSWORD_MAX);
  PacketWriter w(password, sizeof password);
  w.Field(text.data(), n, sizeof password);
}

// The name field holds no length: the text ends at its first NUL, or fills all sizeof name bytes
// when there is none, which NameTerminated reports. A field starting with the bytes 'A', 'B', 0
// gives a view of length 2.
std::string_view DEVICE_PACKET::Name() const {
  const char* text = reinterpret_cast<const char*>(name);
  const void* nul = std::memchr(text, '\0', sizeof name);
  std::size_t length =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : sizeof name;
  return std::string_view(text, length);
}

bool DEVICE_PACKET::NameTerminated() const {
  return std::memchr(name, '\0', sizeof name) != nullptr;
}

DEVICE_PACKET MakeDiscoveryRequest() {
  return DEVICE_PACKET::Request(DEVICE_CMD_DISCOVER);
}

DEVICE_PACKET MakeSetAddressCommand(BYTE command, const BYTE newIp[4], const BYTE newMask[4],
                                    const BYTE newGateway[4], const BYTE targetMac[6],
                                    std::string_view password) {
  DEVICE_PACKET p = DEVICE_PACKET::Request(command);
  std::memcpy(p.ip, newIp, sizeof p.ip);
  std::memcpy(p.mask, newMask, sizeof p.mask);
  std::memcpy(p.gateway, newGateway, sizeof p.gateway);
  std::memcpy(p.mac, targetMac, sizeof p.mac);
  p.SetPassword(password);
  return p;
}

// Here the roles of ip and mac are the reverse of MakeSetAddressCommand: ip carries targetIp and
// mac carries the new value.
DEVICE_PACKET MakeSetMacCommand(const BYTE targetIp[4], const BYTE newMac[6],
                                std::string_view password) {
  DEVICE_PACKET p = DEVICE_PACKET::Request(DEVICE_CMD_SET_MAC);
  std::memcpy(p.ip, targetIp, sizeof p.ip);
  std::memcpy(p.mac, newMac, sizeof p.mac);
  p.SetPassword(password);
  return p;
}

DEVICE_PACKET MakeDeviceCommand(BYTE command, const BYTE targetMac[6], std::string_view password) {
  DEVICE_PACKET p = DEVICE_PACKET::Request(command);
  std::memcpy(p.mac, targetMac, sizeof p.mac);
  p.SetPassword(password);
  return p;
}
