// _sSerial::_sShape: one drawable part of a model, a render state bound to a display list,
// with the part's bounding sphere (centre x, y, z, radius w) and axis-aligned box (centre and
// full extent), in the model's own coordinates. Shapes live in shape headers, which hold a
// reference on each; the state and display list are weak links owned by the database, and a
// copy of a shape (deep or shallow) shares them.
#pragma once

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/zirn_resource.h"
#include "engine/database/zirn_state.h"
#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_value_fields.h"

namespace _sSerial {

class _sShape : public _sResource {
  KORMELIN_CLASS(_sShape, _sResource)

public:
  _sState* state = nullptr;              // required; not linked
  _sDisplayList* displayList = nullptr;  // required; not linked
  _sVector4d BSphere = {0, 0, 0, 0};
  _sVector3d BBoxCenter = {0, 0, 0};
  _sVector3d BBoxSize = {0, 0, 0};

  KORMELIN_FIELDS((WEAK_REF, state, 1), (WEAK_REF, displayList, 1), (VALUE, BSphere, "_sVector4d", 0),
                  (VALUE, BBoxCenter, "_sVector3d", 0), (VALUE, BBoxSize, "_sVector3d", 0))

public:
  _sState* getState() const { return state; }
  _sDisplayList* getDisplayList() const { return displayList; }
};

}  // namespace _sSerial
