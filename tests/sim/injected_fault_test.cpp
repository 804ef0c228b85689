// Faults written as text: what each spec means, what is refused and why, and where each fault
// lands on the bench.

#include "sim/fault_spec.h"

#include <gtest/gtest.h>

#include "platform/utf16.h"
#include "sim/sim_bench.h"
#include "sim/spi_flash.h"

namespace sim {
namespace {

TEST(FaultSpecTest, ParsesEachKindAndRefusesWithTheSpecNamed) {
  struct Good {
    const char* text;
    FaultSpec::Kind kind;
    size_t request;
    std::optional<int> camera = std::nullopt;
  };
  for (const Good& good :
       {Good{"fail:7", FaultSpec::Kind::Fail, 7},
        Good{"unplug:1200", FaultSpec::Kind::Unplug, 1200},
        Good{"stuck-busy", FaultSpec::Kind::StuckBusy, 0}, Good{"worn", FaultSpec::Kind::Worn, 0},
        Good{"no-flash-id", FaultSpec::Kind::NoFlashId, 0},
        Good{"mutex-held", FaultSpec::Kind::MutexHeld, 0},
        Good{"fail:7@2", FaultSpec::Kind::Fail, 7, 2},
        Good{"worn@23", FaultSpec::Kind::Worn, 0, 23}}) {
    std::string error;
    const std::optional<FaultSpec> spec = ParseFaultSpec(good.text, error);
    ASSERT_TRUE(spec) << good.text << ": " << error;
    EXPECT_EQ(spec->kind, good.kind) << good.text;
    EXPECT_EQ(spec->request, good.request) << good.text;
    EXPECT_EQ(spec->camera, good.camera) << good.text;
  }
  for (const char* bad : {"", "fail", "fail:", "fail:0", "fail:x", "fail:3x", "fail:-1",
                          "unplug:99999999999999999999999", "worn:2", "stuck", "FAIL:3", "worn@",
                          "worn@24", "worn@x", "fail@1:3", "mutex-held@0"}) {
    std::string error;
    EXPECT_FALSE(ParseFaultSpec(bad, error)) << bad;
    EXPECT_NE(error.find(std::string("\"") + bad + "\""), std::string::npos) << error;
  }
}

TEST(FaultSpecTest, FaultsLandOnTheCameraAndTheSystemOfItsFace) {
  SimBench::Options options;
  options.face = CameraFace::Vexor;
  SimBench bench(options);
  std::string error;
  ApplyFaults(bench, {*ParseFaultSpec("stuck-busy", error), *ParseFaultSpec("fail:1", error)});
  EXPECT_EQ(bench.camera()->flash().status() & 0x01, 0x01) << "busy for good";
  std::unique_ptr<platform::VideoDevice> device;
  ASSERT_EQ(bench.video().Open(platform::kVideoInputDeviceCategory,
                               platform::Utf16FromUtf8(bench.cameraPath()), device),
            platform::kKsOk);
  ASSERT_NE(device, nullptr);
  platform::KsNodeProperty probe;
  probe.set = platform::VEXOR_XU_GUID;
  probe.flags = platform::kKsPropertySetSupport | platform::kKsPropertyTopology;
  probe.nodeId = 2;
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsDeviceGone) << "request 1";
  EXPECT_EQ(device->NodeProperty(probe, nullptr, 0), platform::kKsOk) << "request 2";
}

}  // namespace
}  // namespace sim
