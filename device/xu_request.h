#pragma once
// The request primitive of the extension-unit transports: one GET or SET on one control of
// one extension unit, addressed by the unit's property set and topology node.
//
// A request succeeds when the video stack answers with a success status; the number of bytes
// it returned is not looked at. Neither locks nor traces.

#include <cstdint>

#include "platform/guid.h"
#include "platform/video.h"

bool vidxu_Get(platform::VideoDevice* device, const platform::Guid& set, uint32_t node,
               uint32_t selector, uint32_t length, uint8_t* buffer);
bool vidxu_Set(platform::VideoDevice* device, const platform::Guid& set, uint32_t node,
               uint32_t selector, uint32_t length, const uint8_t* buffer);
