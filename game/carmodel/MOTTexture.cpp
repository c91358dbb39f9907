/*
 * Draws a car's sticker into a texture of its own, made to match the one the sticker model
 * carries. addResource puts the model and sheet files on a resource list, and initialize later
 * asks the storage for them under the same joined paths, so both need the same data directory.
 * isReplacedTexture identifies the model's texture by its image name.
 */
#include "game/carmodel/MOTTexture.h"

#include <cstring>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/carmodel/NumberPlate.h"
#include "game/carmodel/PlateDrawing.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/TGAImage.h"

namespace {

// A null directory counts as empty. Nothing is inserted between the parts: the file names bring
// their own leading slash, so "data" gives "data/MOT/MOT.zfo".
std::string joined(const char* directory, const char* file) { return std::string(directory != nullptr ? directory : "") + file; }

}  // namespace

const uint32_t cMOTTexture::s_ulTextureWidth = platedraw::kStickerSize;
const uint32_t cMOTTexture::s_ulTextureHeight = platedraw::kStickerSize;
const uint32_t cMOTTexture::s_cClearColor = 0;
// A reference to the drawing code's table, not a copy, so the two cannot drift apart.
const int32_t (&cMOTTexture::s_aassiMOT)[4][4][2] = platedraw::kSticker;
const char cMOTTexture::s_szModelFileName[] = "/MOT/MOT.zfo";
const char cMOTTexture::s_szSheetFileName[] = "/MOT/mot_all_k.tga";
const char cMOTTexture::s_szImageName[] = "mot_all_k";

void cMOTTexture::addResource(cResourceList* list, const char* dataDirectory) {
  if (list == nullptr) return;
  for (const char* file : {s_szModelFileName, s_szSheetFileName}) {
    list->addFile(joined(dataDirectory, file).c_str(), cResourceList::kTYPE_UNKNOWN);
  }
}

void cMOTTexture::initialize(cResourceStorage* storage, const char* dataDirectory, const cNumberPlate* plate,
                             unsigned long carFlags) {
  // Runs before the argument checks, so even a call with a null storage or plate discards the
  // earlier sticker.
  destroy();
  if (storage == nullptr || plate == nullptr) return;
  const _sSerial::_sSceneDatabase* model = storage->getSceneDatabase(joined(dataDirectory, s_szModelFileName).c_str());
  const _sSerial::_sTexture* placeholder = getReplacedTexture(model);
  const cTGAImage* sheet = storage->getTGAImage(joined(dataDirectory, s_szSheetFileName).c_str());
  // Both sources are required before the texture is created, so a missing sheet does not leave an
  // undrawn one behind.
  if (placeholder == nullptr || sheet == nullptr) return;
  pTexture = createCompatibleTexture(placeholder, _sScene::kTEXTUREFORMAT_RGBA8);
  uint8_t* texels = lock();
  if (texels == nullptr) return;
  // The size comes from the created texture, not from the class's size constants.
  platedraw::drawSticker(texels, pTexture->width, pTexture->height, partsdraw::sheetOf(sheet), *plate,
                         static_cast<uint32_t>(carFlags));
  unlock();
}

bool cMOTTexture::isReplacedTexture(const _sSerial::_sTexture* texture) const {
  if (texture == nullptr || texture->textureImage == nullptr) return false;
  const char* name = texture->textureImage->getName();
  // The match is exact and case-sensitive; an unnamed image never matches.
  return name != nullptr && std::strcmp(name, s_szImageName) == 0;
}
