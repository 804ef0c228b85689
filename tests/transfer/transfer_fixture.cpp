/*
 * Supplies the transfer tests' shared fixture and helpers. RecordingWindow collects the events a
 * job posts from its worker thread, can run a hook on each one, and can hold the job at a chosen
 * code until the test releases it. ScriptedBoxes records every message box and answers from a
 * queue. The byte helpers build patterns and CRC-prefixed image files. TransferTest resets the
 * library and engine around a simulated bench and scratch directory; cameras are added before
 * OpenSession, and RunDownload or RunUpload block until the job has posted a closing event and its
 * worker has ended.
 */
#include "tests/transfer/transfer_fixture.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "device/library_state.h"
#include "sim/camera.h"
#include "tests/support/isolated_mutexes.h"
#include "tests/support/scratch_directory.h"
#include "transfer/crc32.h"

namespace transfer_testing {
namespace {

// Jobs run in virtual time; real time only matters under the sanitizers.
constexpr auto kJobCap = std::chrono::seconds(120);

}  // namespace

// gtest calls this to print Event values in failure messages.
void PrintTo(const Event& event, std::ostream* out) {
  *out << "(" << event.code << ", " << event.value << ")";
}

// Five codes always close a job; EraseEnd and VerifyResult close it only with value 0, so
// {VerifyResult, 3} does not count.
bool IsClosing(const Event& event) {
  switch (event.code) {
    case transfer::DownloadDone:
    case transfer::DownloadFailed:
    case transfer::DeviceAccessFailed:
    case transfer::UploadDone:
    case transfer::FileWriteFailed:
      return true;
    case transfer::EraseEnd:
    case transfer::VerifyResult:
      return event.value == 0;
    default:
      return false;
  }
}

std::vector<Event> Closings(const std::vector<Event>& events) {
  std::vector<Event> closings;
  for (const Event& event : events) {
    if (IsClosing(event)) closings.push_back(event);
  }
  return closings;
}

// Returns the value of the first event with this code, or -1 when there is none, so an event
// posted with the value -1 cannot be told apart from a missing one.
int32_t ValueOf(const std::vector<Event>& events, uint16_t code) {
  for (const Event& event : events) {
    if (event.code == code) return event.value;
  }
  return -1;
}

// Runs on the posting thread. Foreign messages are only counted. A transfer event is stored and
// waiters are woken under the lock, the hook then runs without the lock so it may call Events() or
// touch the camera without deadlocking on the non-recursive mutex, and finally a hold at this code
// blocks the poster until Release.
void RecordingWindow::Post(uint32_t message, uint32_t wParam, int32_t lParam) {
  // Only the low 16 bits of wParam are kept as the code.
  const Event event{static_cast<uint16_t>(wParam), lParam};
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (message != transfer::WM_TRANSFER_EVENT) {
      ++foreign_;
      return;
    }
    events_.push_back(event);
    changed_.notify_all();
  }
  if (hook_) hook_(event);
  std::unique_lock<std::mutex> guard(lock_);
  // holding_ stays set until Release, so while a hold is armed, every poster of holdCode_ blocks,
  // not just the first one.
  if (holding_ && event.code == holdCode_) {
    held_ = true;
    changed_.notify_all();
    changed_.wait(guard, [&] { return !holding_; });
  }
}

std::vector<Event> RecordingWindow::Events() const {
  std::lock_guard<std::mutex> guard(lock_);
  return events_;
}

size_t RecordingWindow::foreignMessages() const {
  std::lock_guard<std::mutex> guard(lock_);
  return foreign_;
}

bool RecordingWindow::HasClosing() const {
  std::lock_guard<std::mutex> guard(lock_);
  for (const Event& event : events_) {
    if (IsClosing(event)) return true;
  }
  return false;
}

// The predicate is checked before waiting, so a closing event that is already recorded returns
// true at once; otherwise the wait gives up after kJobCap and returns false.
bool RecordingWindow::WaitForClosing() const {
  std::unique_lock<std::mutex> guard(lock_);
  return changed_.wait_for(guard, kJobCap, [&] {
    for (const Event& event : events_) {
      if (IsClosing(event)) return true;
    }
    return false;
  });
}

// Arm this before starting the job; clearing held_ keeps an earlier hold from satisfying
// WaitUntilHeld.
void RecordingWindow::HoldAt(uint16_t code) {
  std::lock_guard<std::mutex> guard(lock_);
  holding_ = true;
  holdCode_ = code;
  held_ = false;
}

bool RecordingWindow::WaitUntilHeld() const {
  std::unique_lock<std::mutex> guard(lock_);
  return changed_.wait_for(guard, kJobCap, [&] { return held_; });
}

// notify_all wakes the poster that is blocked in Post so the job can go on.
void RecordingWindow::Release() {
  std::lock_guard<std::mutex> guard(lock_);
  holding_ = false;
  changed_.notify_all();
}

// Every call is recorded, even when the script is empty; in that case the answer is Cancel.
transfer::MessageAnswer ScriptedBoxes::Show(transfer::TransferWindow* owner, std::string_view text,
                                            std::string_view caption,
                                            transfer::MessageButtons buttons,
                                            transfer::MessageIcon icon) {
  std::lock_guard<std::mutex> guard(lock_);
  asked_.push_back({owner, std::string(text), std::string(caption), buttons, icon});
  if (script_.empty()) return transfer::MessageAnswer::Cancel;
  const transfer::MessageAnswer answer = script_.front();
  script_.pop_front();
  return answer;
}

void ScriptedBoxes::Answer(std::initializer_list<transfer::MessageAnswer> answers) {
  std::lock_guard<std::mutex> guard(lock_);
  script_.insert(script_.end(), answers.begin(), answers.end());
}

std::vector<Asked> ScriptedBoxes::asked() const {
  std::lock_guard<std::mutex> guard(lock_);
  return asked_;
}

std::vector<std::string> ScriptedBoxes::texts() const {
  std::vector<std::string> texts;
  for (const Asked& asked : asked()) texts.push_back(asked.text);
  return texts;
}

// Byte i is seed + 7i + i/256, cut to 8 bits; with seed 3, byte 0 is 3, byte 1 is 10 and byte 256
// is 1796 mod 256, which is 4.
std::vector<uint8_t> Pattern(size_t length, uint8_t seed) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return bytes;
}

// The CRC-32 of the payload, started from 0, is stored little-endian in the first four bytes, and
// the payload follows unchanged.
std::vector<uint8_t> ImageFile(const std::vector<uint8_t>& payload) {
  const uint32_t crc = transfer::Crc32(0, payload.data(), payload.size());
  std::vector<uint8_t> file(4 + payload.size());
  for (int i = 0; i < 4; ++i) file[i] = static_cast<uint8_t>(crc >> (8 * i));
  std::copy(payload.begin(), payload.end(), file.begin() + 4);
  return file;
}

// The length must be at least 2, since the first two bytes are overwritten with the boot-header
// bytes that DownloadRecord also sets.
std::vector<uint8_t> RawPayload(size_t length) {
  std::vector<uint8_t> payload = Pattern(length, 3);
  payload[0] = 0x1A;
  payload[1] = 0xEB;
  return payload;
}

// Library and engine state are reset before the bench exists; the bench starts with no camera so
// each test adds its own, and all message boxes are routed to boxes_.
TransferTest::TransferTest() {
  ResetLibraryForTests();
  transfer::ResetEngineForTests();
  sim::SimBench::Options options;
  options.defaultCamera = false;
  options.mutexes = &testing_support::IsolatedMutexes();
  bench_ = std::make_unique<sim::SimBench>(options);
  transfer::SetMessageBoxes(&boxes_);
  directory_ = testing_support::MakeScratchDirectory("tavelin-transfer");
}

// The worker is awaited first so that no job touches the bench while the session is closed or the
// state is reset; the bench is destroyed only after that, and directory removal ignores errors.
TransferTest::~TransferTest() {
  transfer::WaitForWorkerToEnd();
  transfer::CloseDeviceSession();
  transfer::ResetEngineForTests();
  ResetLibraryForTests();
  bench_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::shared_ptr<sim::Camera> TransferTest::AddCamera(const sim::CameraConfig& config) {
  auto camera = std::make_shared<sim::Camera>(config, bench_->clock());
  bench_->hid().AddCamera(camera);
  return camera;
}

std::shared_ptr<sim::Camera> TransferTest::AddDefaultCamera() {
  auto camera = sim::MakeDefaultCamera(bench_->clock());
  bench_->hid().AddCamera(camera);
  return camera;
}

std::shared_ptr<sim::Camera> TransferTest::AddOlderCamera(bool bootsFromSpi, bool withEeprom) {
  sim::CameraConfig config;
  config.chipId = 0x000000A0;
  config.withEeprom = withEeprom;
  config.bootsFromSpi = bootsFromSpi;
  auto camera = AddCamera(config);
  camera->flash().SetStatus(0x0C);
  return camera;
}

// A failed ASSERT returns only from this helper, so the calling test keeps running after the
// failure is recorded; the HID log and faults are cleared so later checks see only the job's
// traffic.
void TransferTest::OpenSession() {
  ASSERT_NE(transfer::OpenDeviceSession(), 0);
  hid().ClearLog();
  hid().ClearFaults();
}

std::string TransferTest::PathOf(const std::string& name) const {
  return (directory_ / name).string();
}

std::string TransferTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = PathOf(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<uint8_t> TransferTest::ReadFile(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The record starts zeroed, and snprintf truncates each path to its buffer while always ending it
// with a NUL.
transfer::DownloadJobRecord TransferTest::DownloadRecord(uint8_t kind, const std::string& file0,
                                                         const std::string& file1) {
  transfer::DownloadJobRecord record{};
  record.window = &window_;
  record.kind = kind;
  std::snprintf(record.file0Path, sizeof record.file0Path, "%s", file0.c_str());
  std::snprintf(record.file1Path, sizeof record.file1Path, "%s", file1.c_str());
  record.bootHeader[0] = 0x1A;
  record.bootHeader[1] = 0xEB;
  return record;
}

transfer::UploadJobRecord TransferTest::UploadRecord(uint8_t kind, uint32_t address, uint32_t size,
                                                     const std::string& path, uint8_t option) {
  transfer::UploadJobRecord record{};
  record.window = &window_;
  record.kind = kind;
  record.address = address;
  record.size = size;
  std::snprintf(record.path, sizeof record.path, "%s", path.c_str());
  record.option = option;
  return record;
}

// A null window skips the closing-event wait and only waits for the worker; a timeout aborts the
// whole process instead of hanging in WaitForWorkerToEnd.
void TransferTest::FinishJob(const RecordingWindow* window) {
  if (window != nullptr && !window->WaitForClosing()) {
    // A job that never closes would hang the wait below: stop here with the reason.
    std::fprintf(stderr, "the job posted no closing code in time\n");
    std::abort();
  }
  transfer::WaitForWorkerToEnd();
}

bool TransferTest::RunDownload(transfer::DownloadJobRecord record) {
  if (transfer::StartFirmwareDownload(record) == nullptr) {
    ADD_FAILURE() << "download refused";
    return false;
  }
  // dynamic_cast yields null when the record's window is not a RecordingWindow, and FinishJob then
  // only waits for the worker.
  FinishJob(dynamic_cast<RecordingWindow*>(record.window));
  return true;
}

bool TransferTest::RunUpload(const transfer::UploadJobRecord& record) {
  if (transfer::StartFirmwareUpload(record) == nullptr) {
    ADD_FAILURE() << "upload refused";
    return false;
  }
  FinishJob(dynamic_cast<RecordingWindow*>(record.window));
  return true;
}

}  // namespace transfer_testing
