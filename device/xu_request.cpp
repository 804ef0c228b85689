/*
 * Sends one node property request on the device (the unit's set, selector as id, its topology
 * node) and reports only whether the returned status was a success.
 */
#include "device/xu_request.h"

namespace {

bool Request(platform::VideoDevice* device, const platform::Guid& set, uint32_t node,
             uint32_t selector, uint32_t flags, uint32_t length, uint8_t* buffer) {
  // A null device gives false without any request.
  if (device == nullptr) return false;
  platform::KsNodeProperty property;
  property.set = set;
  property.id = selector;
  // The topology flag is added to the caller's GET or SET flag so that nodeId selects the unit's
  // node.
  property.flags = flags | platform::kKsPropertyTopology;
  property.nodeId = node;
  return platform::KsSucceeded(device->NodeProperty(property, buffer, length));
}

}  // namespace

bool vidxu_Get(platform::VideoDevice* device, const platform::Guid& set, uint32_t node,
               uint32_t selector, uint32_t length, uint8_t* buffer) {
  return Request(device, set, node, selector, platform::kKsPropertyGet, length, buffer);
}

bool vidxu_Set(platform::VideoDevice* device, const platform::Guid& set, uint32_t node,
               uint32_t selector, uint32_t length, const uint8_t* buffer) {
  // The platform takes one buffer for both directions; a SET only reads it.
  return Request(device, set, node, selector, platform::kKsPropertySet, length,
                 const_cast<uint8_t*>(buffer));
}
