// cRenderPass: the renderer's scene manager. It keeps the engine manager's packet list, sort
// and callback packets, and replaces the engine's execution of the list with its own
// (onExecutePacket, installed by initialize): the render target bound with the pass's clears,
// a begin callback, control of how punch-through and insertion order enter the sort keys, an
// optional opaque depth pre-pass, depth writes of transparent shapes, rendering into the six
// faces of a cube map, occlusion query packets after the scene, and the fix-up of the 2D kit's
// primitives. The renderer's passes 2 to 17 are render passes.
//
// Sort keys are 64-bit with the sort attribute in the top 4 bits (0 opaque, 1 punch-through,
// 2 transparent for the first layer); the engine sorts ascending. convKeyToIgnorePunch moves
// punch-through into the opaque attribute; convKeyToKeepOrder keeps the attribute and group
// (the top 20 bits) and writes the packet's position into the low 32, so packets execute by
// group in insertion order.
//
// cCubeSceneFrameBuffer holds the per-face frame buffers of a cube pass: six face buffers that
// draw into the faces of the pass buffer's cube colour texture over one shared depth
// renderbuffer. Its GL calls live in opengl/RenderPass_gl.cpp.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"

class _sShader;
class iQueryPacket;
namespace _sSerial {
class _sShapeHeader;
}

class cCubeSceneFrameBuffer {
public:
  static constexpr int32_t kFaceNumber = 6;
  static constexpr int32_t kRenderBufferNumber = 7;

  cCubeSceneFrameBuffer() = default;
  ~cCubeSceneFrameBuffer() { destroy(); }
  cCubeSceneFrameBuffer(const cCubeSceneFrameBuffer&) = delete;
  cCubeSceneFrameBuffer& operator=(const cCubeSceneFrameBuffer&) = delete;

  // Makes the six face buffers of frame buffer, whose colour texture is a cube map, and the
  // shared depth renderbuffer; what an earlier call made is released first. Nothing for a null
  // buffer or one without a cube colour texture.
  void initialize(_sSceneFrameBuffer* frameBuffer);
  // Releases whatever is present.
  void destroy();
  // Face 0 to 5 (+X, -X, +Y, -Y, +Z, -Z); null outside or before initialize.
  _sSceneFrameBuffer* getSceneFrameBuffer(int32_t face) const;

private:
  _sSceneFrameBuffer* apFrameBuffer[kFaceNumber] = {};
  _sSerial::_sTexture* apFaceTexture[kFaceNumber] = {};  // the faces' views (not used here: null)
  uint32_t aulRenderBuffer[kRenderBufferNumber] = {};    // [0]: the shared depth buffer
};

class cRenderPass : public _sSceneManager {
public:
  using BeginCallback = void (*)(void*);
  // A recorded primitive: the packet and its attribute's texture when recorded.
  using PrimitiveSnapshot = std::pair<scenePacket*, _sSerial::_sTexture*>;

  static constexpr int32_t kDefaultDepthBiasBase = 128;
  // The texture value the 2D kit leaves in an attribute it failed to fill.
  static inline _sSerial::_sTexture* const kInvalidTexture = reinterpret_cast<_sSerial::_sTexture*>(~uintptr_t{0});

  // (inverse culling, cull mode) to the cull mode drawn: row 1 swaps clockwise and
  // counter-clockwise.
  static const _sScene::CULL_MODE _aCullMode[2][3];
  // Sort attribute to sort attribute with punch-through folded into opaque.
  static const uint8_t _aIgnorePunchKey[16];

  cRenderPass() = default;
  ~cRenderPass() override;
  cRenderPass(const cRenderPass&) = delete;
  cRenderPass& operator=(const cRenderPass&) = delete;

  // _sSceneManager::initialize (number), then this pass's execution in place of the engine's.
  void initialize(unsigned long number);
  // The query array, the cube frame buffer, and the engine manager when it holds a slot.
  void terminate();
  // Clears the packet pointers and the list-open bit, as the engine's.
  void initializePacketList() { _sSceneManager::initializePacketList(); }

  // ---- Callbacks ----
  void setExecutePacketListBeginCallback(BeginCallback proc, void* data) {
    pBeginCallbackProc = proc;
    pBeginCallbackData = data;
  }
  std::pair<BeginCallback, void*> getExecutePacketListBeginCallback() const { return {pBeginCallbackProc, pBeginCallbackData}; }
  std::pair<CallBack, void*> getExecutePacketListEndCallback() const { return {getExecutePacketListEndCallbackProc(), getExecutePacketListEndCallbackData()}; }

  // ---- Switches ----
  void setEnableWriteAlphaDepth(bool on) { bWriteAlphaDepth = on; }
  bool isEnableWriteAlphaDepth() const { return bWriteAlphaDepth; }
  void setEnablePrerenderOpaqueDepth(bool on) { bPrerenderOpaqueDepth = on; }
  bool isEnablePrerenderOpaqueDepth() const { return bPrerenderOpaqueDepth; }
  void setEnablePostrenderPunchThrough(bool on) { bPostrenderPunchThrough = on; }
  bool isEnablePostrenderPunchThrough() const { return bPostrenderPunchThrough; }
  void setEnableKeepOrder(bool on) { bKeepOrder = on; }
  bool isEnableKeepOrder() const { return bKeepOrder; }
  void setEnableInverseCulling(bool on) { ulInverseCulling = on ? 1u : 0u; }
  bool isEnableInverseCulling() const { return ulInverseCulling == 1; }
  void setEnableRasterFlag(bool on) { bRasterFlag = on; }
  bool isEnableRasterFlag() const { return bRasterFlag; }
  void setDepthBiasBase(int32_t base) { slDepthBiasBase = base; }
  int32_t getDepthBiasBase() const { return slDepthBiasBase; }
  void setOpaqueDepthShader(_sShader* shader) { pOpaqueDepthShader = shader; }
  _sShader* getOpaqueDepthShader() const { return pOpaqueDepthShader; }
  uint32_t getInternalFlag() const { return getFlags(); }
  void setInternalFlag(uint32_t flag) { setFlags(flag); }
  void setCameraProjectionMatrix(const _sSerial::_sMatrix44& projection) { setProjectionMatrix(projection); }
  cCubeSceneFrameBuffer* getCubeFrameBuffer() const { return pCubeFrameBuffer; }

  // ---- Query packets (run after the scene, added again every frame) ----
  void setMaxQueryPacketNumber(uint32_t n);
  // Ignored when the array is full (capacity 0 included).
  void addQueryPacket(iQueryPacket* packet);
  void processQueryPackets();
  uint32_t getQueryPacketNumber() const { return ulQueryPacketNumber; }
  uint32_t getMaxQueryPacketNumber() const { return ulMaxQueryPacketNumber; }

  // ---- Cube rendering ----
  // A new cube frame buffer over the pass's frame buffer (an earlier one destroyed first).
  void enableRenderCube();

  // ---- Key rewrites ----
  static void convKeyToIgnorePunch(scenePacket** packets, uint32_t count);
  static void convKeyToKeepOrder(scenePacket** packets, uint32_t count);

  // ---- The 2D kit's primitives ----
  void beginEntryVelostraPrimitive() { ulVelostraPrimitiveStart = getPacketNumber(); }
  // For every primitive packet added since beginEntryVelostraPrimitive: no texture, no render
  // state; a texture named "!" and two digits naming a preset, that preset's state. Others
  // (other names, an ID past the presets, the invalid texture value) keep their state.
  void endEntryVelostraPrimitive();
  uint32_t getVelostraPrimitiveStart() const { return ulVelostraPrimitiveStart; }
  void snapshotPrimitivePacket();
  bool isPrimitivePacketChange() const;
  bool hasInvalidPrimitvePacket() const;
  void dumpPacket() const {}
  void dumpPrimitivePacket() const {}
  void dumpOnChangeShader() const {}

  // The drawing phase markers (the user pointer is ignored): bit 0x400 of _sSystem::ulFlags is
  // set exactly while the first layer's transparent packets execute.
  static void callbackOpaqueProc(void* user);
  static void callbackTransparentProc(void* user);

  // ---- Execution (opengl/RenderPass_gl.cpp) ----
  void onExecutePacket();
  void onChangeRenderTarget();
  void procPackets(scenePacket** packets, uint32_t count, uint32_t culling, bool frustumTest);
  // The cull mode drawn for a shape's own: _aCullMode[culling][mode], a mode outside 0 to 2
  // as it is.
  static _sScene::CULL_MODE mapCullMode(uint32_t culling, uint32_t mode);
  void drawShape(_sModel* model, uint32_t first, uint32_t count, uint32_t culling);
  void drawPrimitivePacket(scenePacket* packet, bool writeColor);
  void renderOpaqueDepth(const _sSerial::_sMatrix44& viewProj);
  void drawAlphaShapeDepth();

private:
  static void _onExecutePacket(void* pass);
  void renderCube();

  BeginCallback pBeginCallbackProc = nullptr;
  void* pBeginCallbackData = nullptr;
  cCubeSceneFrameBuffer* pCubeFrameBuffer = nullptr;  // owned
  iQueryPacket** ppQueryPacket = nullptr;             // the array owned, the packets not
  uint32_t ulMaxQueryPacketNumber = 0;
  uint32_t ulQueryPacketNumber = 0;
  bool bPrerenderOpaqueDepth = false;
  int32_t slDepthBiasBase = kDefaultDepthBiasBase;
  uint32_t ulVelostraPrimitiveStart = 0;
  bool bPostrenderPunchThrough = true;
  bool bWriteAlphaDepth = false;
  bool bKeepOrder = false;
  _sShader* pOpaqueDepthShader = nullptr;  // not owned
  std::vector<PrimitiveSnapshot> aPrimitiveSnapshot;
  uint32_t ulInverseCulling = 0;
  bool bRasterFlag = true;
};
