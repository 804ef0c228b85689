// Faults written as text: what each form means, what is refused and why, and where each fault
// lands on the bench.

#include "sim/injected_fault.h"

#include <gtest/gtest.h>

#include "platform/utf16.h"
#include "sim/sim_bench.h"
#include "sim/spi_flash.h"

namespace sim {
namespace {

// A fault is written as kind[:count][@camera]. A kind without a count reports request 0, and the
// camera is empty without an @ suffix.
TEST(InjectedFaultTest, ParsesEachKindAndRefusesWithTheFaultNamed) {
  struct Good {
    const char* text;
    InjectedFault::Kind kind;
    size_t request;
    std::optional<int> camera = std::nullopt;
  };
  for (const Good& good : {Good{"fail:7", InjectedFault::Kind::Fail, 7},
                           Good{"unplug:1200", InjectedFault::Kind::Unplug, 1200},
                           Good{"stuck-busy", InjectedFault::Kind::StuckBusy, 0},
                           Good{"worn", InjectedFault::Kind::Worn, 0},
                           Good{"no-flash-id", InjectedFault::Kind::NoFlashId, 0},
                           Good{"mutex-held", InjectedFault::Kind::MutexHeld, 0},
                           Good{"fail:7@2", InjectedFault::Kind::Fail, 7, 2},
                           Good{"worn@23", InjectedFault::Kind::Worn, 0, 23}}) {
    std::string error;
    const std::optional<InjectedFault> fault = ParseInjectedFault(good.text, error);
    ASSERT_TRUE(fault) << good.text << ": " << error;
    EXPECT_EQ(fault->kind, good.kind) << good.text;
    EXPECT_EQ(fault->request, good.request) << good.text;
    EXPECT_EQ(fault->camera, good.camera) << good.text;
  }
  // A count must be positive decimal digits, end the text and fit in size_t. Kinds that take no
  // count refuse ":n". Names match only in lower case. "@" must come after the count. A camera of
  // 23 passes and 24 does not, and mutex-held takes no camera.
  for (const char* bad : {"", "fail", "fail:", "fail:0", "fail:x", "fail:3x", "fail:-1",
                          "unplug:99999999999999999999999", "worn:2", "stuck", "FAIL:3", "worn@",
                          "worn@24", "worn@x", "fail@1:3", "mutex-held@0"}) {
    std::string error;
    EXPECT_FALSE(ParseInjectedFault(bad, error)) << bad;
    // The error quotes the text, so even the empty text appears as "".
    EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
  }
}

// Faults reach the system of the camera's face, not just HID. stuck-busy keeps bit 0 of the flash
// status set. fail:1 makes the first node property request report kKsDeviceGone, and the second
// succeeds.
TEST(InjectedFaultTest, FaultsLandOnTheCameraAndTheSystemOfItsFace) {
  SimBench::Options options;
  options.face = CameraFace::Vexor;
  SimBench bench(options);
  std::string error;
  ApplyFaults(bench,
              {*ParseInjectedFault("stuck-busy", error), *ParseInjectedFault("fail:1", error)});
  EXPECT_EQ(bench.camera()->flash().status() & 0x01, 0x01) << "busy for good";
  std::unique_ptr<platform::VideoDevice> device;
  ASSERT_EQ(bench.video().Open(platform::kVideoInputDeviceCategory,
                               platform::Utf16FromUtf8(bench.cameraPath()), device),
            platform::kKsOk);
  ASSERT_NE(device, nullptr);
  // Asks whether node 2 supports the property set, with no buffer.
  platform::KsNodeProperty probe;
  probe.set = platform::VEXOR_XU_GUID;
  probe.flags = platform::kKsPropertySetSupport | platform::kKsPropertyTopology;
  probe.nodeId = 2;
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsDeviceGone) << "request 1";
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsOk) << "request 2";
}

}  // namespace
}  // namespace sim
