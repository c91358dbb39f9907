// cMonologueBalloon: a line's text in a speech balloon beside the rival (two pictures, one per
// side). The race's monologue never starts one.
#include <cstdio>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/fit/zirn_fit_font.h"
#include "engine/math/zirn_color.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/character/Monologue.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"

// Keeps the engine types out of the header. The pictures point into the database's texture list,
// so they are valid only until the database is destroyed.
struct cMonologueBalloon::Impl {
  _sSerial::_sSceneDatabase* database = nullptr;
  _sSerial::_sTexture* picture[2] = {nullptr, nullptr};
  _sFiTFont font{0};
};

// Terminating first lets a repeated call replace the old resources instead of leaking them.
void cMonologueBalloon::initialize() {
  terminate();
  pImpl = new Impl;
  char path[512];
  std::snprintf(path, sizeof path, "%sRAC_K_020_rival_balloon.zfo", VOST_PATH("Resource", "RAC_K_020/"));
  pImpl->database = cFileUtil::createSceneDatabaseFromFile(path);
  // Both sides need a picture; with fewer than two textures both pointers stay null and draw shows
  // nothing.
  if (pImpl->database != nullptr && pImpl->database->texture.getSize() >= 2) {
    pImpl->picture[0] = pImpl->database->texture[0];
    pImpl->picture[1] = pImpl->database->texture[1];
  }
  _sFiTFont& f = pImpl->font;
  f.setAttribute(0x10001, 10, 0, 0, 0, -1, 2, _sSerial::_sColor8::black);
  for (_sSerial::_sColor8& c : f.uColor) c = {0xFF404040u};
  f.drawItem.usSortGroup = 211;
  f.drawItem.pSceneManager = _sSceneManager::get(3);
  pText = nullptr;
  position = kRIVALPOS_NONE;
}

// Only the pointer is kept, so the text has to stay alive until end, terminate or another start.
void cMonologueBalloon::start(const char* text, RIVALPOS where) {
  pText = text;
  position = where;
}

void cMonologueBalloon::end() {
  pText = nullptr;
  position = kRIVALPOS_NONE;
}

void cMonologueBalloon::draw() {
  if (pImpl == nullptr || pImpl->database == nullptr || pImpl->picture[0] == nullptr || pImpl->picture[1] == nullptr) return;
  // Besides skipping an idle balloon, this keeps position at 0 or 1, the only valid indices into
  // picture.
  if ((position != kRIVALPOS_LEFT && position != kRIVALPOS_RIGHT) || pText == nullptr) return;
  _sSerial::_sTexture* picture = pImpl->picture[position];
  _sSceneManager* manager = _sSceneManager::get(3);
  const int32_t halfW = static_cast<int32_t>(_sSystem::ulWindowSizeX / 2);
  const int32_t halfH = static_cast<int32_t>(_sSystem::ulWindowSizeY / 2);
  // Through the pass's camera in the text's centred, y-up frame, like the text: the pass puts
  // every screen-pixel primitive after every camera one, so a screen-pixel picture would cover
  // the text it carries.
  const float left = xBalloon - static_cast<float>(halfW), top = static_cast<float>(halfH) - yBalloon;
  cPrimitive::begin(cPrimitive::kPRIM_TEX_POLY_3D);
  cPrimitive::setTexture(picture);
  cPrimitive::setColor(_sSerial::_sColor8::white);
  cPrimitive::enableAlphaBlend(true);
  cPrimitive::setSortGroup(0);
  cPrimitive::setRectanglePT(left, top, left + picture->width - 1.0f, top - (picture->height - 1.0f), 0.0f);
  cPrimitive::end(manager);
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
  _sFiTFont& f = pImpl->font;
  f.mtxTransform = _sSerial::_sMatrix34::unit;
  // The text starts 16 right of and 22 below the picture's corner: in a 640 by 480 window x is 234
  // and y is 76, against 218 and 98.
  f.mtxTransform.m[0][3] = static_cast<float>(16 - halfW) + xBalloon;
  f.mtxTransform.m[1][3] = -yBalloon - static_cast<float>(22 - halfH);
  f.mtxTransform.m[2][3] = 0.0f;
  f.putByString(pText, -1, nullptr);
}

// May be called repeatedly, as initialize and the destructor both do. The database goes first,
// because Impl holds the pointer needed to destroy it.
void cMonologueBalloon::terminate() {
  if (pImpl != nullptr) {
    if (pImpl->database != nullptr) pImpl->database->destroy();
    delete pImpl;
    pImpl = nullptr;
  }
  pText = nullptr;
  position = kRIVALPOS_NONE;
}
