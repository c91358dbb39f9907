// cAdvFade: a full-screen fade. exec appends a cAdvTaskFader to the mixer's task list: from
// opaque black to clear for a fade in, from clear to black for a fade out, over the duration.
#pragma once

#include <cstdint>

#include "game/devviewers/AdvEntity.h"

class cPetitTaskManager;

class cAdvFade : public cAdvEntity {
public:
  static constexpr int32_t kDefaultDuration = 500;

  cAdvFade(cPetitTaskManager* tasks, int32_t direction) : pTasks(tasks), slDirection(direction) {}

  ENTITYID identify() const override { return kENTITYID_FADE; }
  void exec() override;

  // Begins with a digit: the number; else kDefaultDuration.
  void setDuration(const char* text);

  cPetitTaskManager* pTasks = nullptr;
  int32_t slDirection = 0;  // 0 in, 1 out
  int32_t slDuration = kDefaultDuration;
};
