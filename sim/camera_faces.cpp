/*
 * These functions map face names to CameraFace values and build the video function each face shows
 * the host. CameraFaceNamed scans kCameraFaces for an exact, case-sensitive match. VideoFunctionOf
 * starts from two generic nodes and then, per face, adds extension units or sets a property-set
 * flag. For Bda it also changes the category and name and removes every node.
 */
#include "sim/camera_faces.h"

namespace sim {

// The first exact match wins; an unknown name gives nullopt.
std::optional<CameraFace> CameraFaceNamed(std::string_view name) {
  for (const NamedFace& entry : kCameraFaces) {
    if (name == entry.name) return entry.face;
  }
  return std::nullopt;
}

VideoFunction VideoFunctionOf(CameraFace face) {
  VideoFunction function;
  // The two generic nodes come first, so an extension unit is never the first node.
  function.nodes = {OtherNode(), OtherNode()};
  switch (face) {
    case CameraFace::Hid:
      // Hid keeps only the two generic nodes.
      break;
    case CameraFace::Vexor:
    case CameraFace::VexorNoEx:
    case CameraFace::VexorReg:
      function.nodes.push_back(UnitNode(XuKind::Vexor));
      // Vexor maps to Full, VexorNoEx to NoEx, and VexorReg to RegOnly.
      function.vexorFirmware = face == CameraFace::Vexor       ? VexorXuCamera::Firmware::Full
                               : face == CameraFace::VexorNoEx ? VexorXuCamera::Firmware::NoEx
                                                               : VexorXuCamera::Firmware::RegOnly;
      break;
    case CameraFace::Aveo:
      // The Vexor probe looks only at the first device-specific node; the Aveo probe at all.
      function.nodes.push_back(UnitNode(XuKind::Foreign));
      function.nodes.push_back(UnitNode(XuKind::Aveo));
      break;
    case CameraFace::Etron:
      function.nodes.push_back(UnitNode(XuKind::Etron));
      break;
    case CameraFace::Sys:
      function.sysSet = true;
      break;
    case CameraFace::Bda:
      // Bda presents a BDA receiver component with no nodes at all, only the BDA property set.
      function.category = platform::kBdaReceiverComponentCategory;
      function.friendlyName = u"TAVELIN Q2 BDA";
      function.nodes.clear();
      function.bdaSet = true;
      break;
  }
  return function;
}

}  // namespace sim
