/*
 * Draws a car's number plate into a texture that stands in for a placeholder of the plate model.
 * The full initialize looks up the model and two glyph sheets in the storage, makes a texture like
 * the placeholder, keeps pointers to the sheets and draws; reinitialize repeats just the drawing
 * with those kept pointers. The sheets are borrowed, so the storage must keep them alive as long
 * as a redraw can come. addResource lists the same three paths that initialize later asks for, so
 * both must be given the same directory.
 */
#include "game/carmodel/NumberPlateTexture.h"

#include <cstring>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/math/zirn_color.h"
#include "game/carmodel/NumberPlate.h"
#include "game/carmodel/PlateDrawing.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/TGAImage.h"

namespace {

// The file names begin with a slash, so the directory comes without one: "data" gives
// "data/NUMBER_PLATE/LicensePlate.zfo". A null directory counts as empty.
std::string joined(const char* directory, const char* file) { return std::string(directory != nullptr ? directory : "") + file; }

}  // namespace

// The sources are plain constant data, in place before any run-time initialisation, so these
// copies do not depend on the order in which source files are initialised.
const cPartsTexture::StorageInfo cNumberPlateTexture::s_siLargeNumber = platedraw::kLargeNumber;
const cPartsTexture::StorageInfo cNumberPlateTexture::s_siSmallNumber2 = platedraw::kSmallNumber2;
const cPartsTexture::StorageInfo cNumberPlateTexture::s_siSmallNumber3 = platedraw::kSmallNumber3;
const cPartsTexture::StorageInfo cNumberPlateTexture::s_siHyphen = platedraw::kHyphen;
const cPartsTexture::StorageInfo cNumberPlateTexture::s_siKana = platedraw::kKana;
const cPartsTexture::StorageInfo cNumberPlateTexture::s_siPlace = platedraw::kPlace;
// A reference to the array itself, not a copy; the bound is part of the type and must match the
// array's.
const uint32_t (&cNumberPlateTexture::s_aulPosX_LargeNumber)[5] = platedraw::kLargeX;
const uint32_t cNumberPlateTexture::s_ulPosY_LargeNumber = static_cast<uint32_t>(platedraw::kLargeY);
const uint32_t (&cNumberPlateTexture::s_aulPosX_SmallNumber2)[2] = platedraw::kSmall2X;
const uint32_t (&cNumberPlateTexture::s_aulPosX_SmallNumber3)[3] = platedraw::kSmall3X;
const uint32_t cNumberPlateTexture::s_c8NormalBG = platedraw::kNormalBG;
const uint32_t cNumberPlateTexture::s_c8NormalFG = platedraw::kNormalFG;
const uint32_t cNumberPlateTexture::s_c8KeiBG = platedraw::kKeiBG;
const uint32_t cNumberPlateTexture::s_c8KeiFG = platedraw::kKeiFG;
const char cNumberPlateTexture::s_szModelFileName[] = "/NUMBER_PLATE/LicensePlate.zfo";
const char cNumberPlateTexture::s_szHomeCityFileName[] = "/NUMBER_PLATE/lp_homecity_k.tga";
const char cNumberPlateTexture::s_szNumericFileName[] = "/NUMBER_PLATE/lp_numeric_k.tga";
const char cNumberPlateTexture::s_szDummyTextureName[] = "Tx_plate_dummy";

void cNumberPlateTexture::addResource(cResourceList* list, const char* dataDirectory) {
  if (list == nullptr) return;
  for (const char* file : {s_szModelFileName, s_szHomeCityFileName, s_szNumericFileName}) {
    list->addFile(joined(dataDirectory, file).c_str(), cResourceList::kTYPE_UNKNOWN);
  }
}

void cNumberPlateTexture::initialize(cResourceStorage* storage, const char* dataDirectory, const cNumberPlate* plate,
                                     unsigned long carFlags) {
  // Texture and sheets are dropped first, so an early return below leaves an empty object and not
  // the previous car's plate.
  destroy();
  pHomeCity = pNumeric = nullptr;
  if (storage == nullptr) return;
  const _sSerial::_sSceneDatabase* model = storage->getSceneDatabase(joined(dataDirectory, s_szModelFileName).c_str());
  const _sSerial::_sTexture* placeholder = getReplacedTexture(model);
  const cTGAImage* homeCity = storage->getTGAImage(joined(dataDirectory, s_szHomeCityFileName).c_str());
  const cTGAImage* numeric = storage->getTGAImage(joined(dataDirectory, s_szNumericFileName).c_str());
  // Without any of them there is nothing to draw, and no texture to put in the slot.
  if (placeholder == nullptr || homeCity == nullptr || numeric == nullptr) return;
  // Null for a placeholder of zero size; draw then returns at once.
  pTexture = createCompatibleTexture(placeholder, _sScene::kTEXTUREFORMAT_RGBA8);
  pHomeCity = homeCity;
  pNumeric = numeric;
  draw(plate, carFlags);
}

// After the one-colour initialize the sheets are null, so a redraw just fills the texel with the
// plate's background colour.
void cNumberPlateTexture::reinitialize(const cNumberPlate* plate, unsigned long carFlags) { draw(plate, carFlags); }

void cNumberPlateTexture::initialize(const _sSerial::_sColor8& colour) {
  destroy();
  pHomeCity = pNumeric = nullptr;
  pTexture = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  if (pTexture == nullptr) return;
  cRenderer::createTexture(pTexture, 1, 1, _sScene::kTEXTUREFORMAT_RGBA8);
  // isReplacedTexture compares names, so this name makes the texture count as the placeholder too.
  pTexture->setName(s_szDummyTextureName);
  pTexture->minFilter = 0;
  pTexture->magFilter = 0;
  pTexture->wrapU = 2;
  pTexture->wrapV = 2;
  pTexture->textureType = _sScene::kTEXTURE_TYPE_BASE;
  pTexture->parameterChanged = true;
  if (uint8_t* texels = lock()) {
    clearTexture(texels, 1, 1, colour.ulColor);
    unlock();
  }
}

bool cNumberPlateTexture::isReplacedTexture(const _sSerial::_sTexture* texture) const {
  return texture != nullptr && texture->getName() != nullptr && std::strcmp(texture->getName(), s_szDummyTextureName) == 0;
}

void cNumberPlateTexture::draw(const cNumberPlate* plate, unsigned long carFlags) {
  if (pTexture == nullptr || plate == nullptr) return;
  // A failed lock leaves the old texels in place and must not be followed by unlock.
  uint8_t* texels = lock();
  if (texels == nullptr) return;
  // The whole plate is repainted from the background up, so nothing of an earlier plate shows
  // through. The buffer is taken as width x 4 bytes a row without padding.
  platedraw::drawNumberPlate(texels, pTexture->width, pTexture->height, partsdraw::sheetOf(pHomeCity),
                             partsdraw::sheetOf(pNumeric), *plate, static_cast<uint32_t>(carFlags));
  unlock();
}

