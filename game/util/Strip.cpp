// The reusable triangle strip.
#include "game/util/Strip.h"

#include <cstring>

#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/math/zirn_vector4d.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/seam/AppRenderer.h"

namespace {

// Creates the array through the class object of the matching vertex type; _create returns the
// general object type, hence the cast down. Any format other than 3, 11 and 41 gives null, which
// intialize reports as false.
_sSerial::_sVertexArray* makeArray(unsigned long format) {
  kormelin::Object* made = nullptr;
  switch (format) {
    case 3:
      made = _sSerial::_sVertexArrayPN::getClassObject()->_create();
      break;
    case 11:
      made = _sSerial::_sVertexArrayPNC::getClassObject()->_create();
      break;
    case 41:
      made = _sSerial::_sVertexArrayPCT::getClassObject()->_create();
      break;
    default:
      return nullptr;
  }
  return static_cast<_sSerial::_sVertexArray*>(made);
}

}  // namespace

// The qualified name spells out that cStrip's own version runs: during destruction a derived
// override is no longer reached, so a derived class has to release its own resources in its own
// destructor.
cStrip::~cStrip() { cStrip::destroy(); }

bool cStrip::intialize(unsigned long format, _sSerial::_sTexture* texture, unsigned long count) {
  // Releasing first lets a strip be set up again with another format or size. If the new format is
  // refused, the strip stays empty and flush and draw do nothing.
  destroy();
  ulFormat = static_cast<uint32_t>(format);
  pVertexArray = makeArray(format);
  if (pVertexArray == nullptr) return false;
  pVertexArray->setVertexNumber(count);
  // flush uses this size per vertex to copy from the array's buffer, so the array's layout and the
  // primitive's format have to agree.
  ulStride = _sPrimitive::getVertexSize(ulFormat);
  pPrimitive = new _sPrimitive;
  ulCount = 0;
  // These are starting values; the owner can change them through getAttribute, whose pointer holds
  // until the next destroy or intialize.
  _sAttribute& a = pPrimitive->attribute;
  a.bEnableAlphaBlend = false;
  a.bEnablePunchThrough = true;
  a.usSortGroup = 0;
  a.uBlendMode = _sAttribute::kBLENDMODE_ALPHA;
  a.pTexture = texture;
  a.ulMatrixMode = 0;
  a.ulCullMode = _sScene::kCULLMODE_NONE;
  a.ulVertexFormat = ulFormat;
  a.updateShader(ulFormat);
  return true;
}

void cStrip::destroy() {
  delete pPrimitive;
  pPrimitive = nullptr;
  // The primitive is deleted outright, but the array is let go through unlink.
  if (pVertexArray != nullptr) pVertexArray->unlink();
  pVertexArray = nullptr;
  ulCount = 0;
}

_sSerial::_sVertexArray* cStrip::getVertexArray() { return pVertexArray; }

_sAttribute* cStrip::getAttribute() { return pPrimitive != nullptr ? &pPrimitive->attribute : nullptr; }

void cStrip::flush(unsigned long count) {
  // Keeps the count asked for, not the count copied. It is set before the checks, so flush(0)
  // makes draw skip the strip.
  ulCount = static_cast<uint32_t>(count);
  if (pPrimitive == nullptr || pVertexArray == nullptr) return;
  // The array may have been resized since: never more than it holds.
  const unsigned long held = pVertexArray->getVertexNumber();
  // With 100 asked for and 64 held, 64 vertices are copied, which keeps the copy inside the
  // array's buffer.
  const uint32_t n = static_cast<uint32_t>(count < held ? count : held);
  if (n == 0 || !pPrimitive->setup(_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, ulFormat, n)) {
    // No room this frame: the strip draws nothing until the next flush.
    pPrimitive->pVertexList = nullptr;
    // When n is 0 setup isn't called, so without clearing the list and the count drawOnCallback
    // would draw the vertices of an earlier flush again.
    pPrimitive->ulVertexNumber = 0;
    return;
  }
  std::memcpy(pPrimitive->getVertexList(), pVertexArray->getBuffer(), static_cast<size_t>(n) * ulStride);
}

void cStrip::draw(unsigned long n) {
  if (ulCount == 0 || pPrimitive == nullptr) return;
  _sSceneManager* manager = _sSceneManager::get(n);
  if (manager != nullptr && manager->isBeginPacketList()) manager->addPrimitive(pPrimitive);
}

void cStrip::drawOnCallback() {
  if (pPrimitive == nullptr || pPrimitive->getVertexList() == nullptr || pPrimitive->getVertexNumber() == 0) return;
  iAppRenderer* renderer = iAppRenderer::get();
  _sAttribute& a = pPrimitive->attribute;
  // With a shader state, the attribute is made current before the state's callback runs; otherwise
  // the colour mask, the material and the attribute are applied directly.
  if (a.pState != nullptr) {
    renderer->setCurrentAttribute(&a);
    if (a.pState->callBack != nullptr) a.pState->callBack(a.pState->callBackArg);
  } else {
    _sRender::setColorMask(true, true, true, false);
    // The packed colour is split into components from 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
    const _sSerial::_sColor8 colour = {a.uColor};
    const _sSerial::_sVector4d material = {colour.getRed() / 255.0f, colour.getGreen() / 255.0f,
                                           colour.getBlue() / 255.0f, colour.getAlpha() / 255.0f};
    _sRender::setMaterialColor(material);
    a.exec();
  }
  renderer->drawVerticesUP(pPrimitive->ulPrimitiveType, pPrimitive->getVertexNumber(), pPrimitive->getVertexList(),
                           a.ulVertexFormat);
}
