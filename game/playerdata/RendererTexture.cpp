// Texture objects over the renderer seam.
#include "game/playerdata/RendererTexture.h"

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/seam/AppRenderer.h"

// Pairs an object from the texture class with an image from the renderer, and takes both down
// again on release. The object must exist before createTexture can attach the image to it.
_sSerial::_sTexture* makeRendererTexture(unsigned long width, unsigned long height) {
  if (kormelin::Object::getObjectSystem() == nullptr) return nullptr;
  kormelin::Object* made = _sSerial::_sTexture::getClassObject()->_create();
  _sSerial::_sTexture* texture = _sSerial::_sTexture::dynamicCast(made);
  if (texture == nullptr) {
    // An object that fails the cast still holds its reference, so it is dropped here.
    if (made != nullptr) made->unlink();
    return nullptr;
  }
  iAppRenderer::get()->createTexture(texture, width, height, _sScene::kTEXTUREFORMAT_RGBA8);
  return texture;
}

void releaseRendererTexture(_sSerial::_sTexture*& texture) {
  if (texture == nullptr) return;
  // The image goes first, while the texture object is still referenced.
  iAppRenderer::get()->destroyTexture(texture);
  texture->unlink();
  texture = nullptr;
}
