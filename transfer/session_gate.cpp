// The engine's device session: open only while the library has found a camera, and never torn
// down under a running job (the job uses the library until it ends).

#include "transfer/engine.h"
#include "transfer/engine_state.h"
#include "transfer/worker_slot.h"

namespace transfer {

int OpenDeviceSession() {
  EngineState& engine = Engine();
  // A running job keeps the session it started on; the caller learns whether it is open.
  if (JobRunning()) return engine.sessionOpen ? 1 : 0;
  if (engine.sessionOpen) {
    vxVidHidCls_Exit();
    engine.sessionOpen = false;
  }
  engine.sessionOpen = vxVidHidCls_Init() != 0;
  engine.deviceCount = 0;
  engine.deviceCount = vxVidHidCls_GetDevCount();
  if (engine.deviceCount == 0) {
    vxVidHidCls_Exit();
    engine.sessionOpen = false;
    return 0;
  }
  return engine.sessionOpen ? 1 : 0;
}

void CloseDeviceSession() {
  EngineState& engine = Engine();
  if (JobRunning()) return;  // the job closes nothing; a later call closes the session
  engine.deviceCount = 0;
  if (engine.sessionOpen) {
    vxVidHidCls_Exit();
    engine.sessionOpen = false;
  }
}

void ResetEngineForTests() {
  WaitForWorkerToEnd();
  ResetEngineState();
  SetMessageBoxes(nullptr);
}

}  // namespace transfer
