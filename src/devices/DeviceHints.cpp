#include "devices/DeviceHints.h"

#include "platform/system/Resources.h"
#include "protocol/Subnet.h"
#include "res/ResourceIds.h"

namespace {

bool SaysNetwork(const DeviceOrigins::Origin* origin) {
  return origin != nullptr && !origin->loopback && !origin->networks.empty();
}

// The origin whose network the outside-subnet sentence names: the first that says one.
const DeviceOrigins::Origin* NamedOrigin(const std::vector<const DeviceOrigins::Origin*>& heardBy) {
  for (const DeviceOrigins::Origin* origin : heardBy)
    if (SaysNetwork(origin)) return origin;
  return nullptr;
}

}  // namespace

std::vector<const char*> DeviceHintCodes(unsigned hints) {
  std::vector<const char*> codes;
  if (hints & HINT_OUTSIDE_SUBNET) codes.push_back("outside-subnet");
  if (hints & HINT_DUPLICATE_IP) codes.push_back("duplicate-ip");
  if (hints & HINT_LINK_LOCAL) codes.push_back("link-local");
  return codes;
}

unsigned DeviceHints(std::uint32_t ip, const std::vector<const DeviceOrigins::Origin*>& heardBy,
                     std::uint32_t rowsWithAddress) {
  unsigned hints = 0;
  bool anyNetwork = false;
  bool inside = false;
  for (const DeviceOrigins::Origin* origin : heardBy) {
    if (!SaysNetwork(origin)) continue;
    anyNetwork = true;
    for (const auto& [address, prefix] : origin->networks) inside |= InNetwork(ip, address, prefix);
  }
  if (anyNetwork && !inside) hints |= HINT_OUTSIDE_SUBNET;
  if (rowsWithAddress > 1) hints |= HINT_DUPLICATE_IP;
  if (IsLinkLocal(ip)) hints |= HINT_LINK_LOCAL;
  return hints;
}

std::string OriginText(const DeviceOrigins::Origin& origin) {
  std::string text = origin.name.empty() ? "#" + std::to_string(origin.index) : origin.name;
  if (origin.address != 0)
    text += " (" + AddressPrefixText(origin.address, origin.prefixLength) + ")";
  return text;
}

std::string DeviceHintText(unsigned hints, std::uint32_t ip,
                           const std::vector<const DeviceOrigins::Origin*>& heardBy) {
  const std::string address = AddressText(ip);
  std::string text;
  auto add = [&text](const std::string& sentence) {
    if (!text.empty()) text += '\n';
    text += sentence;
  };
  if (hints & HINT_OUTSIDE_SUBNET) {
    if (const DeviceOrigins::Origin* origin = NamedOrigin(heardBy))
      add(FillPlaceholders(
          AfxLoadString(IDS_HINT_OUTSIDE_SUBNET),
          {address, NetworkText(origin->address, origin->prefixLength), OriginText(*origin)}));
  }
  if (hints & HINT_DUPLICATE_IP)
    add(FillPlaceholders(AfxLoadString(IDS_HINT_DUPLICATE_IP), {address}));
  if (hints & HINT_LINK_LOCAL) add(FillPlaceholders(AfxLoadString(IDS_HINT_LINK_LOCAL), {address}));
  return text;
}

std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < args.size()) {
        out.append(*(args.begin() + n));
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
