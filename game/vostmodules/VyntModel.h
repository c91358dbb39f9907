// cVyntModel: a render container of the 2D kit that owns one game model object, so that the
// object outlives its owner by the frame in which the kit still draws what was queued.
#pragma once

#include "kit2d/render/xol_env.h"

class cModelObject;

class cVyntModel : public XolContainer {
public:
  cVyntModel() = default;
  // The held object's destroy, then its deletion.
  ~cVyntModel() override;

  // Takes ownership of the object (one held before is released as by the destructor).
  void initialize(cModelObject* object);
  // Deletion delay 1 and filed for deferred deletion.
  void destroy();

  cModelObject* pModelObject = nullptr;

private:
  void _release();
};
