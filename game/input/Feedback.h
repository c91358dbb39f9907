// cFeedback: the force feedback of the steering wheel, as the game uses it. Every operation
// is fire-and-forget: the caller never waits and never hears of a failure, except through
// GetRecv_, which tells whether the wheel board reported a fault. This base is the wheel of a
// cabinet without a board: it does nothing. cFeedbackSCI drives the board on its serial line.
#pragma once

#include "game/input/InterfaceSupport.h"

#include <cstdint>

// The direction of a torque. The force-feedback test page pulls with TQ_DIR_NEGATIVE for its
// RIGHT switch and with TQ_DIR_POSITIVE for LEFT.
enum TQ_DIR : int32_t {
  TQ_DIR_NEGATIVE = -1,
  TQ_DIR_POSITIVE = 1,
};

class cFeedback : public tInterfaceSupport<cFeedback> {
public:
  ~cFeedback() override;

  virtual void servoOn();
  // Also the stop operation: every effect ends with the servo.
  virtual void servoOff();
  // The wheel pulls itself to its centre.
  virtual void centering();
  // The board's self test: InitAdvTest_ starts it, ExecAdvTest_ steps it and answers 0 while
  // it runs, 1 when it passed and -1 when the board reported a fault.
  virtual void InitAdvTest_();
  virtual int32_t ExecAdvTest_();
  // A steady torque: amount 0 to 100.
  virtual void addTorque(TQ_DIR dir, int amount);
  // The damping pair; (0, 0) switches it off.
  virtual void setViscosity(int first, int second);
  // A vibration; (0, 0) stops it.
  virtual void addVibration(int amplitude, int rate);
  // Non-zero (the fault byte) when the board has reported a fault since the last call.
  virtual int32_t GetRecv_();
  // Asks the board for a report; the answer is read by GetRecv_.
  virtual void SetRequest_(unsigned long request);
  virtual void SoftReset_();
  // The wheel's present position becomes its centre.
  virtual void BaseCenter_();
  // A command without effect, which keeps the line alive.
  virtual void SetDummy_();
  // The board's spring test (0 off).
  virtual void setNStest(int mode);
};
