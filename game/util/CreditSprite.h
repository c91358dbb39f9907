// cCreditSprite: the credit handler's drawing on this machine's renderer: the edition's credit
// sheet loaded as a scene database (its image data released once the texture is on the
// graphics card), and each rectangle of the handler's table queued as one cSimpleSprite on the
// 2D scene manager, additively blended at the rectangle's opacity. It is the handler's sprite
// unless a test gives another factory.
#pragma once

#include "game/util/Credit.h"
#include "game/util/SimpleSprite.h"

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cCreditSprite final : public iCreditSprite {
public:
  static iCreditSprite* make() { return new cCreditSprite; }

  cCreditSprite() = default;
  ~cCreditSprite() override;
  cCreditSprite(const cCreditSprite&) = delete;
  cCreditSprite& operator=(const cCreditSprite&) = delete;

  // A second load replaces the first sheet.
  bool loadTexture(const char* path) override;
  // Nothing without a loaded sheet.
  void put(const sCreditSprite& sprite) override;

  _sSerial::_sTexture* getTexture() const { return pTexture; }

private:
  void release();

  cSimpleSprite sprite;
  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  _sSerial::_sTexture* pTexture = nullptr;
};
