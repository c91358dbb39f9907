// cFrameBuffer: the target and its own textures. The multisampled twin is
// opengl/FrameBuffer_gl.cpp.
#include "game/renderer/FrameBuffer.h"

#include "engine/database/opengl/zirn_texture_gl.h"

cFrameBuffer::sSampleCount cFrameBuffer::getSampleCount(AA_ID id) {
  switch (id) {
    case kAA_ID_MS2: return {2, 0};
    case kAA_ID_MS4: return {4, 0};
    case kAA_ID_MS8: return {8, 0};
    case kAA_ID_CSAA8: return {4, 8};
    case kAA_ID_CSAA8Q: return {8, 8};
    case kAA_ID_CSAA16: return {4, 16};
    case kAA_ID_CSAA16Q: return {8, 16};
  }
  // Reached by a value outside the enumeration, since each named kind returns from its own case.
  return {4, 0};
}

_sSerial::_sTexture* cFrameBuffer::newTexture() {
  return static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
}

// Takes the pointer by reference and nulls it, so a second release of the same member does
// nothing. terminate runs while the reference is still held; after unlink the object is no longer
// touched.
void cFrameBuffer::releaseTexture(_sSerial::_sTexture*& texture) {
  if (texture == nullptr) return;
  texture->terminate();
  texture->unlink();
  texture = nullptr;
}

bool cFrameBuffer::initialize(uint32_t width, uint32_t height, _sScene::TEXTURE_FORMAT format, uint8_t depthBits,
                              uint8_t stencilBits, _sSerial::_sTexture* colorTexture,
                              _sSerial::_sTexture* depthTexture, bool /*useless*/, bool cube) {
  // 1.
  destroy();
  // The sizes come from the renderer's settings file and reach the texture creators as 16-bit
  // values: one that would wrap is refused before anything is made.
  if (width == 0 || height == 0 || width > kMaxSize || height > kMaxSize) return false;
  // The range check above makes these casts exact; without it 65536 would become 0.
  const auto w = static_cast<unsigned short>(width);
  const auto h = static_cast<unsigned short>(height);
  // 2.
  Param param;
  param.ulWidth = width;
  param.ulHeight = height;
  // The target itself is single-sampled; multisampled storage belongs to the twin.
  param.ulSample = 0;
  param.ulFormat = format;
  param.ucDepthBits = depthBits;
  param.ucStencilBits = stencilBits;
  param.bUseFBO = true;
  // Supplied textures go into param but not into the members, which is how destroy leaves them
  // alone.
  param.pColorTexture = colorTexture;
  param.pDepthTexture = depthTexture;
  // 3.
  if (depthTexture == nullptr && depthBits != 0) {
    pDepthTexture = newTexture();
    param.pDepthTexture = pDepthTexture;
    const _sScene::TEXTURE_FORMAT depthFormat =
        stencilBits == 8 ? _sScene::kTEXTUREFORMAT_D24S8 : _sScene::kTEXTUREFORMAT_D24X8;
    if (pDepthTexture != nullptr) {
      _sScene::createRenderTexture(pDepthTexture, w, cube ? w : h, static_cast<unsigned char>(depthFormat));
    }
  }
  // 4.
  if (colorTexture == nullptr) {
    pColorTexture = newTexture();
    param.pColorTexture = pColorTexture;
    if (pColorTexture != nullptr) {
      if (cube) {
        _sScene::createRenderCubeTextureWithMipMap(pColorTexture, w, static_cast<unsigned char>(format), 0, false);
      } else {
        _sScene::createRenderTexture(pColorTexture, w, h, static_cast<unsigned char>(format));
      }
      // Rendering goes to the top mipmap level.
      pColorTexture->setMipmapLevelForRendering(0);
    }
  }
  // 5.
  const bool ok = _sSceneFrameBuffer::initialize(&param);
  // Kept apart from the base's current object, because the twin's can take its place while
  // anti-aliasing is on. If the base failed, textures made above stay in the members until
  // destroy.
  ulResolveFrameBuffer = getFrameBufferObject();
  return ok;
}

// The twin goes first, then the framebuffer object, then the textures attached to it.
void cFrameBuffer::destroy() {
  destroyAABuffer();
  terminate();
  releaseTexture(pColorTexture);
  releaseTexture(pDepthTexture);
  ulResolveFrameBuffer = 0;
}
