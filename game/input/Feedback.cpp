// The wheel without a board: every operation does nothing, and the board never reports.
#include "game/input/Feedback.h"

cFeedback::~cFeedback() = default;

void cFeedback::servoOn() {}
void cFeedback::servoOff() {}
void cFeedback::centering() {}
void cFeedback::InitAdvTest_() {}
int32_t cFeedback::ExecAdvTest_() { return 0; }
void cFeedback::addTorque(TQ_DIR, int) {}
void cFeedback::setViscosity(int, int) {}
void cFeedback::addVibration(int, int) {}
int32_t cFeedback::GetRecv_() { return 0; }
void cFeedback::SetRequest_(unsigned long) {}
void cFeedback::SoftReset_() {}
void cFeedback::BaseCenter_() {}
void cFeedback::SetDummy_() {}
void cFeedback::setNStest(int) {}
