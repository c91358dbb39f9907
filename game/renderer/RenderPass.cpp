// The render pass's life cycle, switches, query packets, key rewrites and 2D-kit primitive
// checks; its execution is in opengl/RenderPass_gl.cpp.
#include "game/renderer/RenderPass.h"

#include <cstring>

#include "engine/scene/zirn_attribute.h"
#include "engine/system/System.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"

const _sScene::CULL_MODE cRenderPass::_aCullMode[2][3] = {
    {_sScene::kCULLMODE_CW, _sScene::kCULLMODE_CCW, _sScene::kCULLMODE_NONE},
    {_sScene::kCULLMODE_CCW, _sScene::kCULLMODE_CW, _sScene::kCULLMODE_NONE},
};

const uint8_t cRenderPass::_aIgnorePunchKey[16] = {0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

constexpr uint64_t kAttributeShift = 60;
constexpr uint64_t kBelowAttribute = (uint64_t{1} << kAttributeShift) - 1;
// Sort attribute and group: the top 20 bits of the key.
constexpr uint64_t kKeepOrderMask = 0xFFFFF00000000000ull;

// Guards the accesses to pAttribute below against null slots, other packet types and primitives
// without an attribute.
bool isPrimitive(const scenePacket* packet) {
  return packet != nullptr && packet->ulType == scenePacket::kTYPE_PRIMITIVE && packet->pAttribute != nullptr;
}

// The preset named by a texture: "!" and two decimal digits; -1 for any other name.
int32_t presetOfName(const char* name) {
  if (name == nullptr || name[0] != '!') return -1;
  // name[1] is read only when it is a digit, so a name that ends early is never read past.
  if (name[1] < '0' || name[1] > '9') return -1;
  if (name[2] < '0' || name[2] > '9') return -1;
  // "!07" gives 7 and "!42" gives 42; what follows the second digit is not looked at.
  return (name[1] - '0') * 10 + (name[2] - '0');
}

}  // namespace

cRenderPass::~cRenderPass() { terminate(); }

void cRenderPass::initialize(unsigned long number) {
  _sSceneManager::initialize(number);
  // The callback gets this pass back as its user pointer, so the pass must stay alive while the
  // callback is installed.
  setUserExecutePacketList(&cRenderPass::_onExecutePacket, this);
}

void cRenderPass::_onExecutePacket(void* pass) { static_cast<cRenderPass*>(pass)->onExecutePacket(); }

// The destructor runs this again after an explicit call; pointers and counts are reset so that the
// second run finds nothing of the pass's own left to delete.
void cRenderPass::terminate() {
  delete[] ppQueryPacket;
  ppQueryPacket = nullptr;
  ulMaxQueryPacketNumber = 0;
  ulQueryPacketNumber = 0;
  delete pCubeFrameBuffer;  // its destructor destroys the faces
  pCubeFrameBuffer = nullptr;
  if ((getFlags() & kFLAG_ENTRY) != 0) _sSceneManager::terminate();
}

void cRenderPass::setMaxQueryPacketNumber(uint32_t n) {
  delete[] ppQueryPacket;
  // The slots start out null. With n of 0 there is no array, and the capacity check in
  // addQueryPacket turns every packet away.
  ppQueryPacket = n > 0 ? new iQueryPacket*[n]() : nullptr;
  ulMaxQueryPacketNumber = n;
  ulQueryPacketNumber = 0;
}

void cRenderPass::addQueryPacket(iQueryPacket* packet) {
  if (ulQueryPacketNumber >= ulMaxQueryPacketNumber) return;
  ppQueryPacket[ulQueryPacketNumber++] = packet;
}

void cRenderPass::processQueryPackets() {
  for (uint32_t i = 0; i < ulQueryPacketNumber; ++i) {
    if (ppQueryPacket[i] != nullptr) ppQueryPacket[i]->onDraw();
  }
}

void cRenderPass::enableRenderCube() {
  delete pCubeFrameBuffer;
  pCubeFrameBuffer = new cCubeSceneFrameBuffer();
  // Built over the frame buffer attached at this moment, so the target has to be attached first.
  pCubeFrameBuffer->initialize(getAttachedFrameBuffer());
}

void cRenderPass::convKeyToIgnorePunch(scenePacket** packets, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    scenePacket* p = packets[i];
    if (p == nullptr) continue;
    const uint64_t attribute = _aIgnorePunchKey[p->ullKey >> kAttributeShift];
    // Only the top four bits change: 0x1000300000000005 becomes 0x0000300000000005 and sorts among
    // the opaque packets by its remaining bits.
    p->ullKey = (attribute << kAttributeShift) | (p->ullKey & kBelowAttribute);
  }
}

void cRenderPass::convKeyToKeepOrder(scenePacket** packets, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    scenePacket* p = packets[i];
    if (p == nullptr) continue;
    // Bits 0 to 43 give way to the position: 0x10003ABCDEF01234 at index 5 becomes
    // 0x1000300000000005. The array must still be in insertion order here, since i is all that
    // records it.
    p->ullKey = (p->ullKey & kKeepOrderMask) | i;
  }
}

void cRenderPass::endEntryVelostraPrimitive() {
  scenePacket** list = getPacketList();
  const uint32_t count = getPacketNumber();
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderPreset* presets = renderer != nullptr ? renderer->getShaderPreset() : nullptr;
  // Starts at the mark set by beginEntryVelostraPrimitive, so primitives entered earlier keep
  // their states.
  for (uint32_t i = ulVelostraPrimitiveStart; i < count && list != nullptr; ++i) {
    if (!isPrimitive(list[i])) continue;
    _sAttribute* attribute = list[i]->pAttribute;
    _sSerial::_sTexture* texture = attribute->pTexture;
    if (texture == nullptr) {
      attribute->pState = nullptr;
      continue;
    }
    if (texture == kInvalidTexture) continue;  // never dereferenced
    const int32_t id = presetOfName(texture->getName());
    // Two digits reach up to 99, so the ID is checked against the preset count before the lookup.
    if (id < 0 || id >= cShaderPreset::kSHADER_ID_COUNT || presets == nullptr) continue;
    // A preset that yields no state leaves the attribute's own in place.
    if (_sSerial::_sState* state = presets->getState(id)) attribute->pState = state;
  }
}

void cRenderPass::snapshotPrimitivePacket() {
  aPrimitiveSnapshot.clear();
  scenePacket** list = getPacketList();
  for (uint32_t i = 0; i < getPacketNumber() && list != nullptr; ++i) {
    // The packet pointer itself is kept, so the packet must still exist when
    // isPrimitivePacketChange reads through it.
    if (isPrimitive(list[i])) aPrimitiveSnapshot.emplace_back(list[i], list[i]->pAttribute->pTexture);
  }
}

// Looks at the recorded packets alone: one entered after the snapshot goes unnoticed, and a
// recorded one that is no longer a primitive is skipped.
bool cRenderPass::isPrimitivePacketChange() const {
  for (const PrimitiveSnapshot& s : aPrimitiveSnapshot) {
    if (isPrimitive(s.first) && s.first->pAttribute->pTexture != s.second) return true;
  }
  return false;
}

// Compares the pointer value only, and covers the whole list rather than the part behind the start
// mark.
bool cRenderPass::hasInvalidPrimitvePacket() const {
  scenePacket** list = getPacketList();
  for (uint32_t i = 0; i < getPacketNumber() && list != nullptr; ++i) {
    if (isPrimitive(list[i]) && list[i]->pAttribute->pTexture == kInvalidTexture) return true;
  }
  return false;
}

// The leading :: picks the free function; without it the name would resolve to this member, which
// would call itself without end.
void cRenderPass::callbackOpaqueProc(void* user) { ::callbackOpaqueProc(user); }

void cRenderPass::callbackTransparentProc(void* user) { ::callbackTransparentProc(user); }
