// cAvatarData and the avatar textures.
#include "game/playerdata/Avatar.h"

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/playerdata/RendererTexture.h"

#include <cstring>
#include <memory>

namespace {

_sSerial::_sTexture* makeAvatarTexture() {
  _sSerial::_sTexture* texture = makeRendererTexture(kAVATAR_SIZE, kAVATAR_SIZE);
  if (texture == nullptr) return nullptr;
  // Linear sampling without mipmaps.
  texture->minFilter = 1;
  texture->magFilter = 1;
  texture->mipFilter = 3;
  texture->parameterChanged = true;
  return texture;
}

_sSerial::_sTexture* createFrom(uint32_t* picture) {
  std::unique_ptr<uint32_t[]> owned(picture);
  _sSerial::_sTexture* texture = makeAvatarTexture();
  if (texture != nullptr && owned != nullptr) renderAvatar(texture, owned.get());
  return texture;
}

}  // namespace

void renderAvatar(_sSerial::_sTexture* texture, const uint32_t* picture) {
  if (texture == nullptr || picture == nullptr) return;
  auto* texels = static_cast<uint32_t*>(texture->lockImage(nullptr, 0));
  if (texels == nullptr || texture->width < kAVATAR_SIZE || texture->height < kAVATAR_SIZE) return;
  for (int i = 0; i < kAVATAR_PIXELS; ++i) {
    const uint32_t v = picture[i];
    texels[i] = (v << 24) | (v >> 8);
  }
  texture->unlockImage(0);
}

_sSerial::_sTexture* createAvatar(int bodyType, const int32_t* items, int frameId) {
  return createFrom(buildAvatar(bodyType, items, nullptr, frameId));
}

_sSerial::_sTexture* createMannequin(int bodyType, int32_t value) { return createFrom(buildMannequin(bodyType, value)); }

cAvatarData::~cAvatarData() { destroy(); }

int cAvatarData::setup(int type, const int32_t* items, int frame, int count) {
  (void)count;
  if (pTexture == nullptr) pTexture = makeAvatarTexture();
  if (pFramedTexture == nullptr) pFramedTexture = makeAvatarTexture();
  delete[] pPrintImage;
  pPrintImage = nullptr;
  std::memset(&catalogue, 0, sizeof catalogue);

  if (uint32_t* plain = buildAvatar(type, items, &catalogue, -1)) {
    renderAvatar(pTexture, plain);
    pPrintImage = convert2bwAvatar(plain);
    delete[] plain;
  }
  bodyType = static_cast<uint16_t>(type);
  uint32_t* framed = buildAvatar(type, items, &catalogue, frame);
  framedBuilt = framed != nullptr ? 1 : 0;
  if (framed != nullptr) {
    renderAvatar(pFramedTexture, framed);
    delete[] framed;
  }
  built = pFramedTexture != nullptr ? 1 : 0;
  return built;
}

int cAvatarData::setup() {
  int32_t items[kAVATAR_ITEMS];
  std::memcpy(items, catalogue.items, sizeof items);
  return setup(bodyType, items, frameId, kAVATAR_ITEMS);
}

void cAvatarData::destroy() {
  releaseRendererTexture(pTexture);
  releaseRendererTexture(pFramedTexture);
  delete[] pPrintImage;
  pPrintImage = nullptr;
  built = 0;
  framedBuilt = 0;
}

bool cAvatarData::havePartsID(int32_t id) const {
  for (int32_t item : catalogue.items)
    if (item == id) return true;
  return false;
}
