/*
 * Reports whether the datagram network service exists and can open an endpoint, closing the probe
 * at once.
 */
#include "PlatformInit.h"

#include <memory>

#include "platform/system/Services.h"

BOOL AfxSocketInit() {
  DatagramNetwork* network = AfxServices().network;
  if (network == nullptr) return FALSE;
  std::unique_ptr<DatagramEndpoint> probe = network->CreateEndpoint();
  if (!probe) return FALSE;
  probe->Close();
  return TRUE;
}
