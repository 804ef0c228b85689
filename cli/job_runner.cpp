/*
 * Runs one engine job to its end and turns it into a JobResult. RunJob installs terminal message
 * boxes for the engine's questions and starts the job through the caller's function, with the
 * event queue as its window. It feeds events to the progress display until a closing event
 * arrives, then waits for the worker and collects late events. FailureReason turns the closing
 * code, the events seen and the phase reached into one line.
 */
#include "cli/job_runner.h"

#include <algorithm>

#include "cli/terminal_message_boxes.h"
#include "platform/console.h"

namespace cli {

std::string JobResult::FailureReason() const {
  // A refused start reports the last message box the engine showed, which RunJob captured; with
  // none shown it falls back to a fixed text.
  if (!started) return refusal.empty() ? "the engine refused to start" : refusal;
  const std::string phaseName = ProgressDisplay::PhaseName(phase);
  switch (closing.code) {
    case transfer::EraseEnd: {
      // The job identifies the flash before its erase begins.
      const bool eraseBegan = std::any_of(events.begin(), events.end(), [](const PostedEvent& e) {
        return e.code == transfer::EraseStart;
      });
      return eraseBegan ? "erase failed: a flash sector could not be erased"
                        : "identify failed: the flash part did not identify itself; nothing was "
                          "erased";
    }
    case transfer::VerifyResult:
      return "verify failed: the flash does not read back as the image";
    case transfer::DownloadFailed:
      // DownloadFailed in the write phase means programming failed; in any other phase it is read
      // as a failed verify of the store.
      return phase == ProgressDisplay::Phase::Write
                 ? "write failed: the image could not be programmed"
                 : "verify failed: the store does not read back as the image";
    case transfer::DeviceAccessFailed:
      return phaseName + " failed: the camera did not answer";
    case transfer::FileWriteFailed:
      return "the output file could not be written completely";
    default:
      return std::string("the job ended with ") + EventName(closing.code);
  }
}

JobResult RunJob(CommandContext& context, std::FILE* progress,
                 const std::function<transfer::WorkerHandle(transfer::TransferWindow*)>& start) {
  TerminalMessageBoxes boxes(context.err, platform::StandardInputIsTerminal());
  transfer::SetMessageBoxes(&boxes);
  EventQueue queue;
  JobResult result;
  // Progress is drawn live only when it goes to stdout or stderr and that stream is a terminal.
  const bool live = (progress == stdout && platform::StandardOutputIsTerminal()) ||
                    (progress == stderr && platform::StandardErrorIsTerminal());
  ProgressDisplay display(progress, live);

  result.started = start(&queue) != nullptr;
  if (!result.started) {
    if (!boxes.shown().empty()) result.refusal = boxes.shown().back();
    // The boxes live in this stack frame, so they are unregistered on both return paths; otherwise
    // the engine would keep a pointer to a destroyed object.
    transfer::SetMessageBoxes(nullptr);
    return result;
  }
  for (;;) {
    const PostedEvent event = queue.Next();
    result.events.push_back(event);
    display.OnEvent(event);
    if (IsClosingEvent(event)) {
      result.closing = event;
      break;
    }
  }
  // The phase is taken before the late events, so they cannot move it.
  result.phase = display.phase();
  // The job may post a little after its closing code: its duration counts, the rest (a dump's
  // closing byte count) does not start a new phase.
  transfer::WaitForWorkerToEnd();
  for (PostedEvent event; queue.TryNext(event);) {
    result.events.push_back(event);
    // Late events are all kept in the result, but only Elapsed reaches the display.
    if (event.code == transfer::Elapsed) display.OnEvent(event);
  }
  display.Close();
  result.jobElapsedMs = display.jobElapsedMs();
  transfer::SetMessageBoxes(nullptr);
  return result;
}

}  // namespace cli
