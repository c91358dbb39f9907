// The 2D effects' shared parts: one quad, a screen-space textured primitive (kind 5) into the
// 2D scene manager, white with the alpha in the top byte, alpha blending on, at depth 0.5, its
// corners (x0, y0), (x1, y0), (x0, y1), (x1, y1) with the texture coordinates of the same
// corners; and a class's texture loaded from its scene database and released.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/Renderer.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"

namespace effectquad {

inline void draw(_sSerial::_sTexture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1, int32_t alpha, unsigned short sortGroup, bool additive) {
  const auto a = static_cast<uint8_t>(std::clamp(alpha, 0, 254));
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_2D);
  cPrimitive::enableAlphaBlend(true);
  cPrimitive::setBlendMode(additive ? _sAttribute::kBLENDMODE_ADDITIVE : _sAttribute::kBLENDMODE_ALPHA);
  cPrimitive::setSortGroup(sortGroup);
  cPrimitive::setTexture(texture);
  cPrimitive::setColor(_sSerial::_sColor8::fromARGB(a, 255, 255, 255));
  cPrimitive::setVertex(x0, y0, 0.5f, u0, v0);
  cPrimitive::setVertex(x1, y0, 0.5f, u1, v0);
  cPrimitive::setVertex(x0, y1, 0.5f, u0, v1);
  cPrimitive::setVertex(x1, y1, 0.5f, u1, v1);
  cPrimitive::end(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D));
}

// Destroys a loaded database; both statics null.
inline void unload(_sSerial::_sSceneDatabase*& database, _sSerial::_sTexture*& texture) {
  if (database != nullptr) database->destroy();
  database = nullptr;
  texture = nullptr;
}

// The file's database loaded anew (a loaded one destroyed first), its image files freed (the
// textures are on the graphics card), its texture 0 kept and returned; null when it does not
// load or has no texture.
inline _sSerial::_sTexture* load(const char* file, _sSerial::_sSceneDatabase*& database,
                                 _sSerial::_sTexture*& texture) {
  unload(database, texture);
  database = cFileUtil::createSceneDatabaseFromFile(file);
  if (database == nullptr) return nullptr;
  database->deleteTextureFile();
  texture = database->getTextureNumber() > 0 ? database->getTexture(0) : nullptr;
  return texture;
}

}  // namespace effectquad
