// The Windows video backend: the KSP_NODE it sends, its device over a filter of the test's own
// (topology and property requests), and the system device enumerator's listing under Wine,
// which has no video capture device.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

#include "platform/services.h"
#include "platform/video_guids.h"
#include "platform/windows/ks_topology_info.h"
#include "platform/windows/windows_video.h"
#include "tests/platform_windows/wine.h"

namespace {

using platform::Guid;
using platform::GuidLiteral;
using platform::KsNodeProperty;
using platform::KsStatus;
using platform::windows_backend::IKsTopologyInfo;
using platform::windows_backend::KspNodeFrom;
using platform::windows_backend::WindowsGuid;
using platform::windows_backend::WindowsVideoDevice;
using platform::windows_backend::WindowsVideoSystem;

// Any node type other than the device-specific one, standing for an ordinary node.
constexpr Guid kOtherNodeType = GuidLiteral("{DFF229E5-F70F-11D0-B917-00A0C9223196}");

// Appends the value's four bytes lowest first.
void PutLe32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

TEST(KspNodeTest, IsTheRequestInItsWireOrder) {
  // 32 bytes: a 16-byte GUID followed by four 32-bit words.
  static_assert(sizeof(KSP_NODE) == 32);
  KsNodeProperty property;
  property.set = platform::VEXOR_XU_GUID;
  property.id = 0x0B;
  property.flags = platform::kKsPropertyGet | platform::kKsPropertyTopology;
  property.nodeId = 3;
  // A distinct pattern, so the test sees reserved copied across rather than zeroed.
  property.reserved = 0xA5A5A5A5;

  const auto setBytes = platform::GuidBytes(property.set);
  std::vector<uint8_t> expected(setBytes.begin(), setBytes.end());
  PutLe32(expected, 0x0B);
  // The flags word: the Get and Topology constants OR'd together must equal this literal.
  PutLe32(expected, 0x10000001);
  PutLe32(expected, 3);
  PutLe32(expected, 0xA5A5A5A5);

  const KSP_NODE node = KspNodeFrom(property);
  std::vector<uint8_t> actual(sizeof node);
  // Compares raw bytes, so padding, field order and byte order all count.
  std::memcpy(actual.data(), &node, sizeof node);
  EXPECT_EQ(actual, expected);
}

// A capture filter of the test's own. IKsTopologyInfo and IKsControl, each offered or not, are
// parts of it that share its reference count; requests are recorded and answered as told.
class FakeFilter final : public IUnknown {
 public:
  // Request keeps a copy of the property bytes as they were at call time, and also the pointer
  // passed in, so a test can tell a caller's own buffer from a copy.
  struct Request {
    std::vector<uint8_t> property;  // as it was when the call came
    const void* propertyAt = nullptr;
    ULONG propertyLength = 0;
    void* data = nullptr;
    ULONG dataLength = 0;
  };

  bool offersTopology = true;
  bool offersControl = true;
  HRESULT numNodesResult = S_OK;
  // Either std::nullopt or an index past the end makes get_NodeType fail for that node.
  std::vector<std::optional<Guid>> nodes;  // absent: get_NodeType fails
  HRESULT answer = S_OK;
  std::vector<uint8_t> answerData;  // written to the request's data
  std::vector<Request> requests;
  // Starts at 1 for the fixture's own hold; TearDown expects it back at 1.
  ULONG references = 1;

  // Every interface handed out adds to the one shared count. Topology and control are handed out
  // only while their offers flag is set.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown)) {
      *object = static_cast<IUnknown*>(this);
    } else if (offersTopology &&
               IsEqualGUID(iid, WindowsGuid(platform::kKsTopologyInfoInterface))) {
      *object = &topology_;
    } else if (offersControl && IsEqualGUID(iid, WindowsGuid(platform::kKsControlInterface))) {
      *object = &control_;
    } else {
      return E_NOINTERFACE;
    }
    ++references;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Never deletes: the filter is a fixture member, so the count is only tracked.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }

 private:
  // Only get_NumNodes and get_NodeType answer; every other method returns E_NOTIMPL.
  struct Topology final : IKsTopologyInfo {
    explicit Topology(FakeFilter& outer) : outer(outer) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
      return outer.QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return outer.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return outer.Release(); }
    HRESULT STDMETHODCALLTYPE get_NumCategories(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Category(DWORD, GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_NumConnections(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ConnectionInfo(DWORD, KSTOPOLOGY_CONNECTION*) override {
      return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_NodeName(DWORD, WCHAR*, DWORD, DWORD*) override {
      return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_NumNodes(DWORD* count) override {
      *count = static_cast<DWORD>(outer.nodes.size());
      return outer.numNodesResult;
    }
    HRESULT STDMETHODCALLTYPE get_NodeType(DWORD node, GUID* type) override {
      if (node >= outer.nodes.size() || !outer.nodes[node]) return E_INVALIDARG;
      *type = WindowsGuid(*outer.nodes[node]);
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateNodeInstance(DWORD, REFIID, void**) override {
      return E_NOTIMPL;
    }
    FakeFilter& outer;
  };

  struct Control final : IKsControl {
    explicit Control(FakeFilter& outer) : outer(outer) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
      return outer.QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return outer.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return outer.Release(); }
    // Records the call, then copies min(answerData size, dataLength) bytes into data and reports
    // that many as returned, whatever answer it gives.
    HRESULT STDMETHODCALLTYPE KsProperty(PKSPROPERTY property, ULONG propertyLength, LPVOID data,
                                         ULONG dataLength, ULONG* returned) override {
      const auto* bytes = reinterpret_cast<const uint8_t*>(property);
      outer.requests.push_back({std::vector<uint8_t>(bytes, bytes + propertyLength), property,
                                propertyLength, data, dataLength});
      const size_t written = std::min<size_t>(outer.answerData.size(), dataLength);
      // Skipped at zero, so a probe with null data and length 0 is never written.
      if (written > 0) std::memcpy(data, outer.answerData.data(), written);
      *returned = static_cast<ULONG>(written);
      return outer.answer;
    }
    HRESULT STDMETHODCALLTYPE KsMethod(PKSMETHOD, ULONG, LPVOID, ULONG, ULONG*) override {
      return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE KsEvent(PKSEVENT, ULONG, LPVOID, ULONG, ULONG*) override {
      return E_NOTIMPL;
    }
    FakeFilter& outer;
  };

  // Both parts hold a reference to this filter, so their AddRef, Release and QueryInterface all
  // land on its count.
  Topology topology_{*this};
  Control control_{*this};
};

// Each test's device is gone by the end, and with it every reference it took.
class WindowsVideoDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The device is destroyed first, so every Release it owes is done before the count is checked.
    device_.reset();
    EXPECT_EQ(filter_.references, 1u) << "the device released what it took";
  }
  WindowsVideoDevice& Device() {
    // Made on first use, so a test can set filter_ (offers, nodes) before the device ever sees it.
    if (!device_) device_ = std::make_unique<WindowsVideoDevice>(&filter_);
    return *device_;
  }

  FakeFilter filter_;
  std::unique_ptr<WindowsVideoDevice> device_;
};

TEST_F(WindowsVideoDeviceTest, TopologyIsEachNodesTypeWithUnreadableOnesNull) {
  // The middle node cannot be read; it still keeps its place in the list, as an all-zero Guid.
  filter_.nodes = {kOtherNodeType, std::nullopt, platform::kNodeTypeDevSpecific};
  std::vector<Guid> types;
  ASSERT_TRUE(Device().TopologyNodes(types));
  EXPECT_EQ(types, (std::vector<Guid>{kOtherNodeType, Guid{}, platform::kNodeTypeDevSpecific}));

  // A failed count fails the whole call, whatever nodes are set.
  filter_.numNodesResult = E_FAIL;
  EXPECT_FALSE(Device().TopologyNodes(types)) << "the count cannot be had";
}

TEST_F(WindowsVideoDeviceTest, NodeRequestSendsTheKspNodeAndReturnsTheStatusAsIs) {
  ASSERT_TRUE(Device().HasPropertyControl());
  KsNodeProperty property;
  property.set = platform::AVEO_XU_GUID;
  property.id = 2;
  property.flags = platform::kKsPropertyGet | platform::kKsPropertyTopology;
  property.nodeId = 4;
  filter_.answerData = {0x11, 0x22, 0x33};
  uint8_t data[3] = {};
  // data is as long as answerData, so all three bytes are copied in.
  EXPECT_EQ(Device().NodeProperty(property, data, sizeof data), platform::kKsOk);
  ASSERT_EQ(filter_.requests.size(), 1u);
  const FakeFilter::Request& request = filter_.requests[0];
  const KSP_NODE expected = KspNodeFrom(property);
  ASSERT_EQ(request.propertyLength, sizeof(KSP_NODE));
  // Compares the recorded copy, not the live bytes, against the encoding checked by the KspNode
  // test.
  EXPECT_EQ(std::memcmp(request.property.data(), &expected, sizeof expected), 0);
  EXPECT_EQ(request.data, data);
  EXPECT_EQ(request.dataLength, sizeof data);
  EXPECT_EQ(data[2], 0x33) << "the answer lands in the caller's data";

  // A support probe has no data; a failure comes back as the very HRESULT.
  property.flags = platform::kKsPropertySetSupport | platform::kKsPropertyTopology;
  // kKsSetNotFound is cast to an HRESULT so the fake returns exactly the status the device must
  // pass back.
  filter_.answer = static_cast<HRESULT>(platform::kKsSetNotFound);
  EXPECT_EQ(Device().NodeProperty(property, nullptr, 0), platform::kKsSetNotFound);
  ASSERT_EQ(filter_.requests.size(), 2u);
  EXPECT_EQ(filter_.requests[1].data, nullptr);
  EXPECT_EQ(filter_.requests[1].dataLength, 0u);
  // S_FALSE is a success but must come back as kKsFalse, not kKsOk.
  filter_.answer = S_FALSE;
  EXPECT_EQ(Device().NodeProperty(property, nullptr, 0), platform::kKsFalse)
      << "other successes are kept apart from S_OK";
}

TEST_F(WindowsVideoDeviceTest, DeviceRequestSendsTheFrameAsBothPropertyAndData) {
  // The frame lays out a 16-byte set GUID, the id at byte 16 and the flags at byte 20.
  uint8_t frame[32] = {};
  const auto set = platform::GuidBytes(platform::SYS_PROPSET_GUID);
  std::memcpy(frame, set.data(), set.size());
  frame[16] = 0x05;
  frame[20] = static_cast<uint8_t>(platform::kKsPropertyGet);
  // The answer is a full 32 bytes with a marker at byte 24, so the frame is visibly overwritten.
  filter_.answerData.assign(32, 0);
  filter_.answerData[24] = 0x7E;
  EXPECT_EQ(Device().DeviceProperty(frame, sizeof frame), platform::kKsOk);
  ASSERT_EQ(filter_.requests.size(), 1u);
  const FakeFilter::Request& request = filter_.requests[0];
  // One buffer is passed as both property and data: the same pointer and length each time.
  EXPECT_EQ(request.propertyAt, frame);
  EXPECT_EQ(request.propertyLength, sizeof frame);
  EXPECT_EQ(request.data, frame);
  EXPECT_EQ(request.dataLength, sizeof frame);
  // The recorded copy still holds the request as sent, before the answer overwrote the frame.
  EXPECT_EQ(request.property[16], 0x05);
  EXPECT_EQ(frame[24], 0x7E) << "the answer comes back in the frame";

  filter_.answer = static_cast<HRESULT>(platform::kKsDeviceGone);
  EXPECT_EQ(Device().DeviceProperty(frame, sizeof frame), platform::kKsDeviceGone);
  // 16 bytes hold only the GUID, short of a property header, so this is refused before any call.
  EXPECT_EQ(Device().DeviceProperty(frame, 16), platform::kKsInvalidArgument)
      << "shorter than a property";
  EXPECT_EQ(filter_.requests.size(), 2u) << "the short frame is never sent";
}

TEST_F(WindowsVideoDeviceTest, AFilterWithoutTheInterfacesHasNoTopologyAndTakesNoRequests) {
  filter_.offersTopology = false;
  filter_.offersControl = false;
  filter_.nodes = {platform::kNodeTypeDevSpecific};
  std::vector<Guid> types;
  EXPECT_FALSE(Device().TopologyNodes(types));
  EXPECT_FALSE(Device().HasPropertyControl());
  uint8_t frame[32] = {};
  // With no control interface both requests fail, and nothing reaches the fake.
  EXPECT_FALSE(platform::KsSucceeded(Device().NodeProperty(KsNodeProperty{}, frame, 4)));
  EXPECT_FALSE(platform::KsSucceeded(Device().DeviceProperty(frame, sizeof frame)));
  EXPECT_TRUE(filter_.requests.empty());
}

// The session thread's COM, as the library enters it.
class ComSession {
 public:
  // Enters the session thread through the services and leaves again in the destructor, so COM is
  // set up for exactly the object's lifetime.
  ComSession() : services_(platform::SystemServices()) { services_.sessionThreadEnter(); }
  ~ComSession() { services_.sessionThreadLeave(); }

 private:
  platform::Services services_;
};

TEST(WindowsVideoSystemTest, CategoriesWithoutDevicesListNothingAndOpenNothing) {
  ComSession com;
  WindowsVideoSystem video;
  for (const Guid& category :
       {platform::kVideoInputDeviceCategory, platform::kBdaReceiverComponentCategory}) {
    SCOPED_TRACE(platform::FormatGuid(category));
    // Starts with one entry, so the check below shows that a listing empties the vector rather
    // than only appending to it.
    std::vector<platform::VideoDeviceEntry> entries(1);
    const KsStatus listed = video.ListCategory(category, entries);
    // On real Windows a category may hold a device; such a category is skipped.
    if (!testing_support::UnderWine() && listed == platform::kKsOk) continue;  // a real device
    EXPECT_EQ(listed, platform::kKsFalse);
    EXPECT_TRUE(entries.empty());

    std::unique_ptr<platform::VideoDevice> device;
    // Opening a made-up path in a category with no devices gives kKsFalse and leaves device null.
    EXPECT_EQ(video.Open(category, u"\\\\?\\usb#vid_3a5c&pid_0003&mi_00#1", device),
              platform::kKsFalse);
    EXPECT_EQ(device, nullptr);
  }
  // None of these failures counts as access denied.
  EXPECT_FALSE(video.LastAccessFailure().denied);
}

// The backend takes COM as the caller set it up and never starts it itself: on a thread that
// has not entered it, the enumerator cannot be made.
TEST(WindowsVideoSystemTest, WithoutComOnTheThreadListingFails) {
  // No ComSession here, and the listing runs on a fresh thread, which has never entered COM.
  WindowsVideoSystem video;
  KsStatus listed = platform::kKsOk;
  std::thread([&] {
    std::vector<platform::VideoDeviceEntry> entries;
    listed = video.ListCategory(platform::kVideoInputDeviceCategory, entries);
  }).join();
  // The COM error comes back unchanged as the status.
  EXPECT_EQ(listed, static_cast<KsStatus>(CO_E_NOTINITIALIZED));
}

}  // namespace
