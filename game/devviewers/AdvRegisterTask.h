// cAdvRegisterTask: the entity kind of task registration (kind 10). No script word creates
// one, and its init, term and exec do nothing.
#pragma once

#include "game/devviewers/AdvEntity.h"

class cAdvRegisterTask : public cAdvEntity {
public:
  ENTITYID identify() const override { return kENTITYID_REGISTER_TASK; }
};
