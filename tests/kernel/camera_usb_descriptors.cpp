/*
 * Builds the byte images of the simulated camera's USB descriptors: the device and
 * device-qualifier descriptors, an optional HID class descriptor with its report descriptor, one
 * configuration, and the string descriptors served on request. The configuration holds the
 * interface association, the VideoControl and VideoStreaming interfaces and, when asked for, the
 * HID interface. A small Writer appends little-endian fields one after another, so the order of
 * the writes fixes every offset. Each class header, and the configuration itself, first writes
 * zero in its total-length field and patches it once everything that field covers has been
 * written.
 */
#include "tests/kernel/camera_usb_descriptors.h"

#include "platform/guid.h"
#include "platform/video_guids.h"
#include "tests/platform_hid/sample_descriptors.h"

namespace kernel_bench {
namespace {

// Descriptor types and the class codes of USB, USB video and HID.
enum : uint8_t {
  kDeviceType = 0x01,
  kConfigurationType = 0x02,
  kStringType = 0x03,
  kInterfaceType = 0x04,
  kEndpointType = 0x05,
  kQualifierType = 0x06,
  kAssociationType = 0x0B,
  kHidType = 0x21,
  kHidReportType = 0x22,
  kCsInterface = 0x24,
  kCsEndpoint = 0x25,
};

constexpr uint8_t kMiscClass = 0xEF;  // with subclass 2, protocol 1: uses interface associations
constexpr uint8_t kVideoClass = 0x0E;
constexpr uint8_t kVideoControlSubclass = 0x01;
constexpr uint8_t kVideoStreamingSubclass = 0x02;
constexpr uint8_t kVideoCollectionSubclass = 0x03;
constexpr uint8_t kHidClass = 0x03;

enum : uint8_t {
  kVcHeader = 0x01,
  kVcInputTerminal = 0x02,
  kVcOutputTerminal = 0x03,
  kVcProcessingUnit = 0x05,
  kVcExtensionUnit = 0x06,
  kVsInputHeader = 0x01,
  kVsFormatUncompressed = 0x04,
  kVsFrameUncompressed = 0x05,
  kEpInterrupt = 0x03,
};

constexpr uint16_t kCameraTerminalType = 0x0201;     // ITT_CAMERA
constexpr uint16_t kStreamingTerminalType = 0x0101;  // TT_STREAMING

enum : uint8_t { kManufacturerString = 1, kProductString = 2, kSerialString = 3 };

// 640x480 YUY2 at 30 frames a second.
constexpr uint16_t kWidth = 640;
constexpr uint16_t kHeight = 480;
constexpr uint8_t kBitsPerPixel = 16;
// 640 * 480 * 16 / 8 = 614400 bytes a frame, worked out in 32-bit unsigned arithmetic.
constexpr uint32_t kFrameBytes = uint32_t{kWidth} * kHeight * kBitsPerPixel / 8;
// 333333 * 100 ns is about 33.3 ms a frame, which is 30 frames a second.
constexpr uint32_t kFrameInterval = 333333;  // in 100 ns units
// 614400 * 8 * 30 = 147456000 bits a second, well inside uint32_t.
constexpr uint32_t kBitRate = kFrameBytes * 8 * 30;

// Little-endian fields appended one after the other, as descriptors are laid out.
class Writer {
 public:
  Writer& U8(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  // Low byte first, so 0x0201 becomes 0x01, 0x02.
  Writer& U16(uint16_t value) { return U8(static_cast<uint8_t>(value)).U8(value >> 8); }
  Writer& U32(uint32_t value) {
    // The low half goes first, so 48000000 (0x02DC6C00) becomes 00 6C DC 02.
    return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16));
  }
  Writer& Bytes(const uint8_t* data, size_t length) {
    bytes_.insert(bytes_.end(), data, data + length);
    return *this;
  }
  // Patches a 16-bit field written earlier.
  void Set16(size_t offset, uint16_t value) {
    // The offset must point at two bytes already appended: operator[] does no bounds check and
    // does not grow the vector.
    bytes_[offset] = static_cast<uint8_t>(value);
    bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
  }
  size_t size() const { return bytes_.size(); }
  // Callers assign this to a CameraDescriptors field, and assigning from an lvalue reference
  // copies the bytes.
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The 9-byte standard interface descriptor, always with alternate setting 0, which is what lets
// the device answer GET_INTERFACE with 0.
void Interface(Writer& w, uint8_t number, uint8_t endpoints, uint8_t interfaceClass,
               uint8_t subClass) {
  w.U8(9).U8(kInterfaceType).U8(number).U8(0).U8(endpoints).U8(interfaceClass).U8(subClass);
  w.U8(0).U8(0);  // protocol 0, no string
}

void Endpoint(Writer& w, uint8_t address, uint8_t attributes, uint16_t maxPacket,
              uint8_t interval) {
  // The 7-byte endpoint descriptor; the maximum packet size is stored little-endian.
  w.U8(7).U8(kEndpointType).U8(address).U8(attributes).U16(maxPacket).U8(interval);
}

// The VideoControl interface: header, the chain camera terminal -> processing unit -> Vexor
// unit -> output terminal, and the status endpoint.
void VideoControl(Writer& w) {
  // Interface 0 declares one endpoint, the status interrupt endpoint written at the end.
  Interface(w, kVideoControlInterface, 1, kVideoClass, kVideoControlSubclass);
  // wTotalLength counts from the start of this header, not from the interface descriptor before
  // it.
  const size_t headerAt = w.size();
  // A 13-byte header for UVC 1.1: 3 bytes of prefix, bcdUVC 2, wTotalLength 2, clock 4,
  // bInCollection 1, and one interface number.
  w.U8(13).U8(kCsInterface).U8(kVcHeader).U16(0x0110);
  const size_t totalAt = w.size();
  // Zero holds the place of wTotalLength; then a 48 MHz clock and a collection of one streaming
  // interface.
  w.U16(0).U32(48000000).U8(1).U8(kVideoStreamingInterface);

  // 18 bytes in all: 6 up to the terminal type, 8 of ids and optics, then a control size of 3 and
  // its 3 bytes.
  w.U8(18).U8(kCsInterface).U8(kVcInputTerminal).U8(kCameraTerminalId).U16(kCameraTerminalType);
  w.U8(0).U8(0).U16(0).U16(0).U16(0);  // no associated terminal or string, no optics
  w.U8(3).U8(0).U8(0).U8(0);           // three bytes of control bits, none set

  // The processing unit's source is the camera terminal, which starts the chain that the later
  // units continue.
  w.U8(12).U8(kCsInterface).U8(kVcProcessingUnit).U8(kProcessingUnitId).U8(kCameraTerminalId);
  w.U16(0).U8(2).U8(0).U8(0).U8(0).U8(0);  // no multiplier, no controls, no string or standard

  const auto guid = platform::GuidBytes(platform::VEXOR_XU_GUID);
  // With 27 controls, (1 << 27) - 1 = 0x07FFFFFF, written as FF FF FF 07. The shift needs a count
  // below 32.
  constexpr uint32_t kSelectorBits = (uint32_t{1} << kVexorControlCount) - 1;  // bit n: n + 1
  // 29 bytes: 4 of prefix, 16 of GUID, bNumControls, one input pin, its source, a control size of
  // 4, the 4-byte bitmap, and a string index.
  w.U8(29).U8(kCsInterface).U8(kVcExtensionUnit).U8(kVexorUnitId).Bytes(guid.data(), guid.size());
  w.U8(kVexorControlCount).U8(1).U8(kProcessingUnitId);
  w.U8(4).U32(kSelectorBits).U8(0);

  // The output terminal's source is the extension unit, which closes the chain from camera
  // terminal to streaming terminal.
  w.U8(9).U8(kCsInterface).U8(kVcOutputTerminal).U8(kOutputTerminalId);
  w.U16(kStreamingTerminalType).U8(0).U8(kVexorUnitId).U8(0);
  // This must run before the endpoint descriptors are written, because the total covers only the
  // header and the four entities: 13 + 18 + 12 + 29 + 9 = 81.
  w.Set16(totalAt, static_cast<uint16_t>(w.size() - headerAt));

  // Attributes 0x03 make this an interrupt endpoint, with 16-byte packets and an interval of 8.
  Endpoint(w, kVideoStatusEndpoint, 0x03, 16, 8);
  // The class-specific interrupt-endpoint descriptor has to follow the standard endpoint
  // descriptor it qualifies; 16 is its largest transfer size.
  w.U8(5).U8(kCsEndpoint).U8(kEpInterrupt).U16(16);
}

// The VideoStreaming interface: one uncompressed format with one frame, on a bulk endpoint.
void VideoStreaming(Writer& w) {
  Interface(w, kVideoStreamingInterface, 1, kVideoClass, kVideoStreamingSubclass);
  const size_t headerAt = w.size();
  // 14 bytes: one format, the placeholder total, the bulk endpoint, and a terminal link to the
  // output terminal, which ties streaming to the chain.
  w.U8(14).U8(kCsInterface).U8(kVsInputHeader).U8(1);
  const size_t totalAt = w.size();
  w.U16(0).U8(kVideoStreamEndpoint).U8(0).U8(kOutputTerminalId);
  w.U8(0).U8(0).U8(0).U8(1).U8(0);  // no still capture or trigger; one byte of no controls

  // YUY2: {32595559-0000-0010-8000-00AA00389B71}
  const auto yuy2 =
      platform::GuidBytes(platform::GuidLiteral("32595559-0000-0010-8000-00AA00389B71"));
  // 27 bytes: format index 1 with one frame descriptor, the GUID, bits per pixel, default frame 1,
  // and zero aspect, interlace and copy-protect fields.
  w.U8(27).U8(kCsInterface).U8(kVsFormatUncompressed).U8(1).U8(1);
  w.Bytes(yuy2.data(), yuy2.size()).U8(kBitsPerPixel).U8(1).U8(0).U8(0).U8(0).U8(0);

  // 30 bytes for frame 1. The minimum and maximum bit rates are equal, and a bInterval type of 1
  // means one discrete interval follows.
  w.U8(30).U8(kCsInterface).U8(kVsFrameUncompressed).U8(1).U8(0).U16(kWidth).U16(kHeight);
  w.U32(kBitRate).U32(kBitRate).U32(kFrameBytes).U32(kFrameInterval).U8(1).U32(kFrameInterval);
  // The streaming total is 14 + 27 + 30 = 71, which leaves out the endpoint descriptor written
  // next.
  w.Set16(totalAt, static_cast<uint16_t>(w.size() - headerAt));

  // Attributes 0x02 make this a bulk endpoint, with 512-byte packets and no polling interval.
  Endpoint(w, kVideoStreamEndpoint, 0x02, 512, 0);
}

}  // namespace

CameraDescriptors MakeCameraDescriptors(CameraInterfaces interfaces,
                                        const platform::HidAttributes& ids) {
  // This one flag decides the interface count, whether the HID descriptors exist, and whether the
  // HID interface is written.
  const bool withHid = interfaces == CameraInterfaces::HidAndVideo;
  CameraDescriptors out;

  Writer device;
  // USB 2.0, with class 0xEF, subclass 2 and protocol 1 so that the host reads the interface
  // association, and a 64-byte endpoint 0.
  device.U8(18).U8(kDeviceType).U16(0x0200).U8(kMiscClass).U8(0x02).U8(0x01).U8(64);
  device.U16(ids.vendorId).U16(ids.productId).U16(ids.versionNumber);
  // String indexes 1 to 3 match StringDescriptor's lookup at index - 1. The final 1 is
  // bNumConfigurations, which Exported reads back from byte 17.
  device.U8(kManufacturerString).U8(kProductString).U8(kSerialString).U8(1);
  out.device = device.bytes();

  Writer qualifier;
  // The qualifier repeats the device's version and class fields in 10 bytes.
  qualifier.U8(10).U8(kQualifierType).U16(0x0200).U8(kMiscClass).U8(0x02).U8(0x01).U8(64);
  qualifier.U8(1).U8(0);
  out.qualifier = qualifier.bytes();

  if (withHid) {
    // The report descriptor has to be set before the HID descriptor, because that descriptor
    // stores its size.
    out.hidReport = testing_support::kCameraDescriptor;
    Writer hid;
    // HID 1.11, country 0, and one class descriptor of type report, whose length follows.
    hid.U8(9).U8(kHidType).U16(0x0111).U8(0).U8(1).U8(kHidReportType);
    hid.U16(static_cast<uint16_t>(out.hidReport.size()));
    out.hid = hid.bytes();
  }

  Writer config;
  // wTotalLength is 0 here and patched at offset 2 at the end. bNumInterfaces is 3 with HID and 2
  // without it. Then configuration value 1, no string, bus-powered attributes 0x80, and 250 units
  // of 2 mA.
  config.U8(9).U8(kConfigurationType).U16(0).U8(withHid ? 3 : 2).U8(1).U8(0).U8(0x80).U8(250);
  // The association covers interfaces 0 and 1 as one video collection, named by the product
  // string.
  config.U8(8).U8(kAssociationType).U8(kVideoControlInterface).U8(2).U8(kVideoClass);
  config.U8(kVideoCollectionSubclass).U8(0).U8(kProductString);
  VideoControl(config);
  VideoStreaming(config);
  // One entry per interface, in the order the interfaces are written.
  out.interfaces = {{kVideoClass, kVideoControlSubclass, 0},
                    {kVideoClass, kVideoStreamingSubclass, 0}};
  if (withHid) {
    Interface(config, kHidInterface, 1, kHidClass, 0);
    // The HID class descriptor has to sit between the interface descriptor and its endpoint, so
    // the copy in out.hid is spliced in here.
    config.Bytes(out.hid.data(), out.hid.size());
    // Interrupt IN with 64-byte packets, polled at interval 4.
    Endpoint(config, kHidInEndpoint, 0x03, 64, 4);
    out.interfaces.push_back({kHidClass, 0, 0});
  }
  // This runs last so that the total covers every byte appended above.
  config.Set16(2, static_cast<uint16_t>(config.size()));
  out.configuration = config.bytes();

  // The factory identity record's strings (sim/factory_contents.cpp), as a camera reports
  // them from its flash.
  out.strings = {u"TAVELIN", u"TAVELIN Q2", u"Q2S0000417"};
  return out;
}

std::vector<uint8_t> StringDescriptor(const CameraDescriptors& descriptors, uint8_t index) {
  // Index 0 is the language-ID list, holding only 0x0409.
  if (index == 0) return {4, kStringType, 0x09, 0x04};  // US English
  // With three strings, index 3 maps to strings[2] and index 4 or more gives an empty result,
  // which the device turns into a stall.
  if (index > descriptors.strings.size()) return {};
  const std::u16string& text = descriptors.strings[index - 1];
  Writer w;
  // bLength is 2 plus 2 per UTF-16 code unit, so a 10-unit string gives 22.
  w.U8(static_cast<uint8_t>(2 + 2 * text.size())).U8(kStringType);
  for (char16_t unit : text) w.U16(static_cast<uint16_t>(unit));
  return w.bytes();
}

}  // namespace kernel_bench
