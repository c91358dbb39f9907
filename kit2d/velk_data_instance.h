// VelkDataInst: the data instance of one screen, which holds its trunk data, the cursors that
// branches, leaves and modules read their records through, and the resource slots (models,
// textures, motions, fonts, cameras) that its leaves show. The render layer already reads its
// camera switch; the instance itself is built on top of it.
#pragma once

#include "kit2d/velk_base.h"

class VelkDataInst : public _velkBase {
public:
  // Whether a camera built from one of the instance's camera resources is attached to its
  // scene manager as it is registered (when that manager has no camera or one its
  // environment does not hold). True at start.
  static bool _bAutoAttachCamera;
};
