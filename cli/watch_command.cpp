/*
 * Runs `watch`. It prints one list line, then waits for device notices, printing every notice of a
 * burst and a fresh list line once the burst goes quiet. It stops after --count notices or when
 * --timeout runs out. Deadline turns the optional time-out into an end point and cuts every wait
 * to what remains, so a wait with no limit is taken as 60-second pieces that each recheck the loop
 * condition. Watch prepares the devices and creates the platform notifier before handing over to
 * RunWatch, which is exported and takes the notifier as a parameter.
 */
#include "cli/watch_command.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>

#include "cli/no_camera_report.h"
#include "cli/session_summary.h"
#include "device/session_info.h"
#include "device/vxVidHidCls.h"

namespace cli {
namespace {

using Clock = std::chrono::steady_clock;

// Waits without a limit are taken in pieces of this length.
constexpr uint32_t kUnboundedWaitMs = 60000;
// A year: past it a time-out means "none", which leaving --timeout out says already.
constexpr double kLongestTimeoutSeconds = 365.0 * 24 * 3600;

void PrintLine(CommandContext& context, const std::string& line) {
  std::fprintf(context.out, "%s\n", line.c_str());
  std::fflush(context.out);  // a person or a script reads along
}

// "notice: add hidraw /dev/hidraw3", leaving out what the system did not say.
std::string NoticeLine(const platform::DeviceNotice& notice) {
  std::string line = "notice:";
  for (const std::string* part : {&notice.action, &notice.subsystem, &notice.node}) {
    if (!part->empty()) line += " " + *part;
  }
  // When the system filled in none of the three parts, the line would be bare "notice:", so the
  // generic text replaces it.
  return line == "notice:" ? "notice: devices may have changed" : line;
}

// What `list` finds now, in one line.
std::string ListLine() {
  // Every call brackets the count with Init and Exit, so each list line is a new enumeration.
  vxVidHidCls_Init();
  const int32_t count = vxVidHidCls_GetDevCount();
  std::string line = "list: ";
  if (count == 0) {
    line += NoCameraMessage();
  } else {
    line += "kind " + KindText(CurrentDeviceKind()) + ", count " + std::to_string(count);
    for (int32_t dev = 0; dev < count; ++dev) {
      line += ", slot " + std::to_string(dev) + ": " + SlotSummary(dev);
    }
  }
  vxVidHidCls_Exit();
  return line;
}

class Deadline {
 public:
  // Without seconds there is no end: Passed stays false and Cap returns the wanted wait unchanged.
  explicit Deadline(const std::optional<double>& seconds) {
    if (seconds) {
      end_ = Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
    }
  }
  bool Passed() const { return end_ && Clock::now() >= *end_; }
  // The wait to ask for: wanted, cut to what is left.
  uint32_t Cap(uint32_t wantedMs) const {
    if (!end_) return wantedMs;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*end_ - Clock::now());
    // With 1500 ms left and 60000 wanted, the wait is 1500. Past the end the difference is
    // negative and becomes 0, and the clamp also keeps the cast to uint32_t in range.
    return static_cast<uint32_t>(std::clamp<int64_t>(left.count(), 0, wantedMs));
  }

 private:
  std::optional<Clock::time_point> end_;
};

void Watch(CommandContext& context, const WatchLimits& limits) {
  if (!context.PrepareDevices()) return;
  std::string error;
  std::unique_ptr<platform::DeviceNotifier> notifier = platform::CreateDeviceNotifier(error);
  if (!notifier) {
    std::fprintf(context.err, "tavelin-fw: cannot watch for device changes: %s\n", error.c_str());
    context.exitCode = kExitFailure;
    return;
  }
  RunWatch(context, *notifier, limits);
}

}  // namespace

void RunWatch(CommandContext& context, platform::DeviceNotifier& notifier,
              const WatchLimits& limits) {
  const Deadline deadline(limits.timeoutSeconds);
  PrintLine(context, ListLine());
  uint64_t notices = 0;
  platform::DeviceNotice notice;
  // The count is checked only between bursts, so it can be overshot: with --count 1 and a burst of
  // three notices, all three are printed, then the list line, then the loop stops.
  while (!(limits.count && notices >= *limits.count) && !deadline.Passed()) {
    // A wait that ends without a notice only rechecks the condition, which is how the time-out
    // ends the loop.
    if (!notifier.NextNotice(deadline.Cap(kUnboundedWaitMs), notice)) continue;
    // One burst: every notice until they have been quiet for the settling time.
    do {
      PrintLine(context, NoticeLine(notice));
      ++notices;
    } while (!deadline.Passed() && notifier.NextNotice(deadline.Cap(kWatchSettleMs), notice));
    PrintLine(context, ListLine());
  }
}

void AddWatchCommand(CLI::App& app, CommandContext& context) {
  CLI::App* watch = app.add_subcommand(
      "watch", "Show device changes as they come and what list finds after each");
  auto limits = std::make_shared<WatchLimits>();
  // Values are parsed into separate holders and copied into limits only when the option was given,
  // so an absent option leaves its limit empty, meaning none. --timeout 0 passes the check and
  // ends the watch after the first list line.
  auto count = std::make_shared<uint64_t>(0);
  auto seconds = std::make_shared<double>(0);
  CLI::Option* countOption =
      watch->add_option("--count", *count, "Stop once N notices have come and been listed")
          ->check(CLI::Range(uint64_t{1}, std::numeric_limits<uint64_t>::max()));
  CLI::Option* timeoutOption = watch->add_option("--timeout", *seconds, "Stop after S seconds")
                                   ->check(CLI::Range(0.0, kLongestTimeoutSeconds));
  watch->callback([&context, limits, count, seconds, countOption, timeoutOption] {
    if (countOption->count() > 0) limits->count = *count;
    if (timeoutOption->count() > 0) limits->timeoutSeconds = *seconds;
    Watch(context, *limits);
  });
}

}  // namespace cli
