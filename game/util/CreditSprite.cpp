// The credit handler's sprite.
#include "game/util/CreditSprite.h"

#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/util/FileUtil.h"

cCreditSprite::~cCreditSprite() { release(); }

// The texture comes from the database, so both pointers are dropped together.
void cCreditSprite::release() {
  if (pDatabase != nullptr) pDatabase->destroy();
  pDatabase = nullptr;
  pTexture = nullptr;
}

bool cCreditSprite::loadTexture(const char* path) {
  // Releasing first means a failed load leaves no sheet, and put() then draws nothing.
  release();
  pDatabase = cFileUtil::createSceneDatabaseFromFile(path);
  if (pDatabase == nullptr) return false;
  // The textures are on the graphics card: the image file's bytes are not needed again.
  pDatabase->deleteTextureFile();
  pTexture = pDatabase->getTextureNumber() > 0 ? pDatabase->getTexture(0) : nullptr;
  return pTexture != nullptr;
}

void cCreditSprite::put(const sCreditSprite& s) {
  if (pTexture == nullptr) return;
  sprite.fDepth = s.depth;
  // Positions are rounded but sizes are cut: x 10.6 becomes 11, while w 10.6 becomes 10.
  sprite.rect(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)), static_cast<int>(s.w),
              static_cast<int>(s.h));
  sprite.uv(s.u0, s.v0, s.u1, s.v1);
  sprite.blendmode(true, _sAttribute::kBLENDMODE_ADDITIVE, s.alpha);
  sprite.slSortGroup = s.sortGroup;
  sprite.pTexture = pTexture;
  sprite.draw();
}
