// The player car's pull on the steering wheel: a centring torque that follows the car's kick
// (the wheel pulls the way the car is thrown), damping at a standstill, bumps when a front or
// rear corner rubs a wall, and vibrations for rough ground, car hits, road joints, slippery
// patches, gutters and walls. A board that reports a fault during the race gets no command
// after it; the car drives on unchanged.
#include <algorithm>
#include <cmath>

#include "game/app/GameSession.h"
#include "game/carsim/KelmCar.h"
#include "game/input/Feedback.h"
#include "game/util/System.h"

int32_t cKelmCar::kickBackCap(int32_t option, int32_t strength) {
  const int32_t a = std::min(option & 0x0F, 10);
  const int32_t b = std::clamp(strength, 0, 10);
  // a + b - 4 reaches 16: beyond the table the last cap holds.
  return KickBackForce[std::clamp(a + b - 4, 0, kKickBackForces - 1)];
}

void cKelmCar::stepForceFeedback() {
  cFeedback* wheel = cFeedback::pInstance;
  if (wheel == nullptr) return;
  const CAR_WORK& w = *pWork;
  // F1: the servo once the car has settled.
  if (slFrame == 19 && !bFFFailed) {
    wheel->servoOn();
    wheel->addVibration(0, 0);
  }
  // F2: a car that stands after the goal lets the wheel go.
  if (bFinished && w.fSpeedRatio < 0.001f && !bFFFailed) wheel->setViscosity(0, 0);

  if (slFrame >= 21) {
    // F3: torque.
    const float k = w.bWet != 0 ? 160.0f : 200.0f;
    const float target =
        w.fSpeedRatio != 0.0f ? 0.5f * std::clamp(w.fKickSmooth / 140.0f, -1.0f, 1.0f) : 0.8f * w.fSteerDelayed;
    const cGameSession* session = cGameSession::_pInstance;
    const cSystem* system = cSystem::_pInstance;
    const int32_t option = session != nullptr ? session->aucPlayerOptions[0] : 0;
    const int32_t strength = system != nullptr ? system->scForceFeedbackStrength : 0;
    const float cap = static_cast<float>(kickBackCap(option, strength));
    const float d = w.fSteerDelayed - target;
    const float e = 0.005f * fFFTorqueOffset;
    const float s = d < 0.0f && w.fSpeedRatio != 0.0f ? std::clamp(d + e, -1.0f, 0.0f) : std::clamp(d - e, 0.0f, 1.0f);
    const float damping = s == 0.0f ? 0.75f * (w.fSteerDelayed - w.fSteerDelayedPrev) : 0.0f;
    int32_t torque = static_cast<int32_t>(std::clamp(k * s, -cap, cap) + damping * fFFTorqueGain);
    if (bFFEnabled) {
      const float steer = std::fabs(w.fSteer);
      if (w.ucWallAttr[0] != 0 && steer < 0.45f) torque += static_cast<int32_t>(150.0f * w.fWallDepth[0]);
      if (w.ucWallAttr[1] != 0 && steer < 0.45f) torque -= static_cast<int32_t>(150.0f * w.fWallDepth[1]);
      if (w.ucWallAttr[2] != 0 && steer < 0.99f) torque -= static_cast<int32_t>(50.0f * w.fWallDepth[2]);
      if (w.ucWallAttr[3] != 0 && steer < 0.99f) torque += static_cast<int32_t>(50.0f * w.fWallDepth[3]);
      if (w.bSlippery != 0) torque -= static_cast<int32_t>(10.0f * w.fSteer);
    }
    torque = std::clamp(torque, -100, 100);
    if (torque != slFFTorque && !bFFFailed) {
      if (torque >= 1) {
        wheel->addTorque(TQ_DIR_NEGATIVE, torque);
      } else {
        wheel->addTorque(TQ_DIR_POSITIVE, -torque);
      }
    }
    slFFTorque = torque;

    // F4: vibration, the last rule that applies.
    const float n = w.fSpeedRatio;
    float amplitude = 0.0f;
    int32_t rate = 0;
    if (w.bRough != 0) amplitude = (n - 0.1f) * 200.0f, rate = 10;
    if (w.bCarHit != 0) amplitude = (n - 0.1f) * 20.0f, rate = 5;
    if (w.bRumble != 0) amplitude = (n - 0.1f) * 200.0f, rate = 14;
    if (w.bSlippery != 0) amplitude = (n - 0.1f) * 350.0f, rate = 20;
    if (w.bGutterSound != 0) amplitude = n * 350.0f, rate = 30;
    if (std::any_of(std::begin(w.ucWallAttr), std::end(w.ucWallAttr), [](uint8_t a) { return a != 0; })) {
      amplitude = (n - 0.1f) * 100.0f, rate = 8;
    }
    const int32_t a = static_cast<int32_t>(std::clamp(amplitude, 0.0f, 120.0f));
    if (bFFEnabled && !bFFFailed && a != slFFVibration) wheel->addVibration(a, rate);
    slFFVibration = a;
  }
  // F5: a board that reports during the race is left alone from now on.
  if (wheel->GetRecv_() != 0 && bRacing) bFFFailed = true;
}
