// cTopmostSpriteArray: the sprite array drawn flat on top of the screen. Each sprite is
// projected to the viewport and drawn as a square sized by its distance (its world size seen at
// its depth), on the 2D screen matrix; sprites at or behind the camera's near distance are
// skipped. Main thread only.
#pragma once

#include "game/effect/SpriteArray.h"

class cTopmostSpriteArray : public cSpriteArray {
public:
  cTopmostSpriteArray() = default;
  ~cTopmostSpriteArray() override = default;

  // As the base, then the attribute's transform mode 1 (the 2D screen matrix).
  void initialize(_sSerial::_sTexture* texture, unsigned long capacity) override;
  // The sprites in front of the near distance into the strip, queued in the manager;
  // clearAfter empties the list afterwards, also when every sprite was skipped.
  void draw(_sSceneManager* manager, bool clearAfter) override;
};
