#pragma once
// Every GUID the camera's video face is reached by, in one table.
//
// The vendor's identifiers keep the vendor's names. The operating system's own ones get names
// of ours: the Windows headers define several of theirs as macros, and the Windows backend
// includes both.

#include "platform/guid.h"

namespace platform {

// Device categories of the system device enumerator.
inline constexpr Guid kVideoInputDeviceCategory =
    GuidLiteral("{860BB310-5D01-11D0-BD3B-00A0C911CE86}");
inline constexpr Guid kBdaReceiverComponentCategory =
    GuidLiteral("{FD0A5AF4-B41D-11D2-9C95-00C04F7971E0}");

// Topology node type of an extension unit (a device-specific node).
inline constexpr Guid kNodeTypeDevSpecific = GuidLiteral("{941C7AC0-C559-11D0-8A2B-00A0C9255AC1}");

// The three extension units the camera firmware may carry, by their property sets.
inline constexpr Guid VEXOR_XU_GUID = GuidLiteral("{5A215226-3289-4156-894A-5C557CDF9664}");
inline constexpr Guid AVEO_XU_GUID = GuidLiteral("{AAB8F252-8ED1-4972-8CED-96B17F04408B}");
inline constexpr Guid ETRON_XU_GUID = GuidLiteral("{C66D125B-0480-0844-8C26-B8363A84DE63}");

// The two vendor property sets of the camera's driver, addressed to the device as a whole.
inline constexpr Guid SYS_PROPSET_GUID = GuidLiteral("{85548EFB-86C8-4E57-B2FA-802B1B86C2AA}");
inline constexpr Guid BDA_PROPSET_GUID = GuidLiteral("{846A4C4E-76D8-42EC-A333-121F365A4DA8}");

// The Windows interfaces and classes the kernel-streaming backend asks for.
inline constexpr Guid kSystemDeviceEnumClass =
    GuidLiteral("{62BE5D10-60EB-11D0-BD3B-00A0C911CE86}");
inline constexpr Guid kCreateDevEnumInterface =
    GuidLiteral("{29840822-5B84-11D0-BD3B-00A0C911CE86}");
inline constexpr Guid kPropertyBagInterface = GuidLiteral("{55272A00-42CB-11CE-8135-00AA004BB851}");
inline constexpr Guid kBaseFilterInterface = GuidLiteral("{56A86895-0AD4-11CE-B03A-0020AF0BA770}");
inline constexpr Guid kKsTopologyInfoInterface =
    GuidLiteral("{720D4AC0-7533-11D0-A5D6-28DB04C10000}");
inline constexpr Guid kKsControlInterface = GuidLiteral("{28F54685-06FD-11D2-B27A-00A0C9223196}");

struct NamedGuid {
  const char* name;  // as the vendor's and the system's documentation name it
  Guid guid;
};

inline constexpr NamedGuid kVideoGuids[] = {
    {"CLSID_VideoInputDeviceCategory", kVideoInputDeviceCategory},
    {"KSCATEGORY_BDA_RECEIVER_COMPONENT", kBdaReceiverComponentCategory},
    {"KSNODETYPE_DEV_SPECIFIC", kNodeTypeDevSpecific},
    {"VEXOR_XU_GUID", VEXOR_XU_GUID},
    {"AVEO_XU_GUID", AVEO_XU_GUID},
    {"ETRON_XU_GUID", ETRON_XU_GUID},
    {"SYS_PROPSET_GUID", SYS_PROPSET_GUID},
    {"BDA_PROPSET_GUID", BDA_PROPSET_GUID},
    {"CLSID_SystemDeviceEnum", kSystemDeviceEnumClass},
    {"IID_ICreateDevEnum", kCreateDevEnumInterface},
    {"IID_IPropertyBag", kPropertyBagInterface},
    {"IID_IBaseFilter", kBaseFilterInterface},
    {"IID_IKsTopologyInfo", kKsTopologyInfoInterface},
    {"IID_IKsControl", kKsControlInterface},
};

// The name of a GUID of the table, or null.
constexpr const char* VideoGuidName(const Guid& guid) {
  for (const NamedGuid& entry : kVideoGuids) {
    if (entry.guid == guid) return entry.name;
  }
  return nullptr;
}

}  // namespace platform
