// The wheel board's start-up, stepped by cFeedbackSCI::initPolling.
//
// The board is reset, its status read, its centre taken, and the wheel pushed one way and the
// other (the "kickback" the start-up screen shows) before the status is read again. A fault
// in either status read runs the whole table again, shifted to begin at 20,000 ms.
#include "cabinet/wheel/WheelProtocol.h"
#include "game/input/FeedbackSCI.h"

using namespace arcade::wheel;

const cFeedbackSCI::StartUpStep cFeedbackSCI::kStartUpSchedule[] = {
    // at      action                  dir power
    {1000, kSTART_SOFT_RESET, 0, 0},
    {2000, kSTART_SERVO_OFF, 0, 0},
    {3000, kSTART_STATUS_REQUEST, 0, 0},
    {3500, kSTART_STATUS_READ, 0, 0},
    {4000, kSTART_BASE_CENTER, 0, 0},
    {5000, kSTART_SERVO_ON, 0, 0},
    {6000, kSTART_CENTERING, 0, 0},
    {8000, kSTART_TORQUE, 1, 24},
    {10000, kSTART_TORQUE, -1, 24},
    {12000, kSTART_TORQUE, 1, 0},
    {13000, kSTART_CENTERING, 0, 0},
    {17000, kSTART_STATUS_REQUEST, 0, 0},
    {17500, kSTART_STATUS_READ, 0, 0},
    {18000, kSTART_SERVO_OFF, 0, 0},
};
const int32_t cFeedbackSCI::kStartUpSteps =
    static_cast<int32_t>(sizeof kStartUpSchedule / sizeof kStartUpSchedule[0]);

void cFeedbackSCI::runStep(const StartUpStep& step) {
  switch (step.action) {
    case kSTART_SOFT_RESET: SoftReset_(); break;
    case kSTART_SERVO_OFF: servoOff(); break;
    case kSTART_SERVO_ON: servoOn(); break;
    case kSTART_STATUS_REQUEST:
      // An answer must not be mistaken for one that was lying on the line.
      _line.port().discardInput();
      send(makeCommand(kCMD_STATUS, 0, 0));
      break;
    case kSTART_STATUS_READ: {
      uint8_t fault = 0;
      if (readStatus(&fault)) {
        ++_statusReads;
        if (fault != 0) _faultSeen = true;
      }
      break;
    }
    case kSTART_BASE_CENTER: BaseCenter_(); break;
    case kSTART_CENTERING: centering(); break;
    case kSTART_TORQUE: addTorque(step.dir < 0 ? TQ_DIR_NEGATIVE : TQ_DIR_POSITIVE, step.power); break;
  }
}

bool cFeedbackSCI::initPolling(long elapsed) {
  if (_done) return true;
  for (;;) {
    const long shift = _rerun ? kRerunShift : 0;
    if (_step < kStartUpSteps) {
      const StartUpStep& step = kStartUpSchedule[_step];
      if (elapsed < step.at + shift) return false;
      runStep(step);
      ++_step;
      continue;
    }
    // The first run ended with a fault: once more, from 20,000 ms. The second run ends on
    // time whatever the board reports.
    if (!_rerun && _faultSeen) {
      if (elapsed < kRerunAt) return false;
      _rerun = true;
      _step = 0;
      continue;
    }
    if (elapsed < kStartUpDone + shift) return false;
    _done = true;
    return true;
  }
}
