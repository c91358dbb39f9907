// seqVostGenerator: plays one 2D screen object at the identity placement with the speed 1,
// stepped by its own game timer (so a paused game steps by 0), until Escape. Nothing creates
// it but the developer entry (VANTOR_DEVELOPER_MENU=seqVostGenerator).
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostObject.h"
#include "game/util/JobDesc.h"

class seqVostGenerator : public cSequence {
public:
  // The two texts are not used.
  seqVostGenerator(const char* first, const char* second);
  ~seqVostGenerator() override;

  void onCreate(void*) override {}
  void onTick(void* arg) override;
  void onExit(void*) override {}
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  int32_t getTimerHandle() const { return slTimer; }
  // The last update's step in frames of 1/60 s.
  float getLastStep() const { return fLastStep; }
  const cVostObject& getObject() const { return object; }

private:
  int32_t slTimer = -1;
  int32_t slCurrent = 0;
  int32_t slPrevious = 0;
  cJobDesc job;
  cVostData resource;
  cVostObject object;
  float fLastStep = 0.0f;
};
