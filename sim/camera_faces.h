#pragma once
// The faces a simulated camera can show the host: the HID interface, or its video function
// with one of the extension units or vendor property sets.

#include <optional>
#include <string_view>

#include "sim/sim_video_system.h"

namespace sim {

enum class CameraFace {
  Hid,        // HID feature reports
  Vexor,      // the Vexor extension unit, with the EX controls
  VexorNoEx,  // the Vexor unit without the EX controls
  VexorReg,   // the Vexor unit without EX and XDATA controls
  Aveo,       // the Aveo extension unit (behind another maker's unit)
  Etron,      // the Etron extension unit
  Sys,        // the SYS property set of the camera's driver
  Bda,        // the BDA property set, as a BDA receiver component
};

struct NamedFace {
  const char* name;
  CameraFace face;
};

inline constexpr NamedFace kCameraFaces[] = {
    {"hid", CameraFace::Hid},
    {"vexor", CameraFace::Vexor},
    {"vexor-noex", CameraFace::VexorNoEx},
    {"vexor-reg", CameraFace::VexorReg},
    {"aveo", CameraFace::Aveo},
    {"etron", CameraFace::Etron},
    {"sys", CameraFace::Sys},
    {"bda", CameraFace::Bda},
};

std::optional<CameraFace> CameraFaceNamed(std::string_view name);

// The video function of a camera with this face (not for Hid): a camera terminal and a
// processing unit first, then the face's extension unit.
VideoFunction VideoFunctionOf(CameraFace face);

}  // namespace sim
