// _sSceneManager: one render queue of the engine. A manager holds a camera, a render target
// (the window or an off-screen frame buffer), a viewport, clear settings and fog, and a list
// of packets that the game fills every frame; the next engine frame sorts the list by the
// packets' 64-bit keys and draws it (zirn_scene_manager_gl.cpp). Up to 48 managers live in
// the numbered slots of _sScene::pSceneManagerList and are drawn from 47 down to 0.
//
// A packet (scenePacket) is one unit of drawing: a run of a model's shapes, a callback, or an
// immediate primitive. All managers take their packets from one pool of 4096 that is emptied
// once per frame. The key orders by sort attribute (4 bits: opaque, punch-through and
// transparent 3D, the 2D layers and the callback slots), then sort group (16 bits), then state
// (17 bits) and depth: nearest first in the opaque-style attributes, farthest first in the
// transparent-style ones (2, 5, 8, 11, 14).
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_screen_coord.h"

class _sCamera;
class _sModel;
class _sPrimitive;
class _sAttribute;
class _sSceneFrameBuffer;
class _sShadowMapSceneManager;
namespace _sSerial {
class _sTexture;
}

// One queued drawing unit. The payload fields of all three kinds are kept side by side (the
// record is never stored, so its size is whatever the platform makes of it).
struct scenePacket {
  enum : uint32_t {
    kTYPE_MODEL = 1,
    kTYPE_CALLBACK = 2,
    kTYPE_PRIMITIVE = 3,
  };
  static constexpr uint32_t kPoolSize = 4096;

  uint32_t ulType;
  uint64_t ullKey;
  uint16_t usIgnore;  // non-zero: the executor skips the packet
  // Type 1: shapes usShapeIndex .. usShapeIndex + usShapeNumber - 1 of the model.
  _sModel* pModel;
  uint16_t usShapeIndex;
  uint16_t usShapeNumber;
  float fDepth;  // the normalised depth of the key (types 1 and 3)
  // Type 2.
  void (*pCallbackProc)(void*);
  void* pCallbackData;
  // Type 3: vertices in the immediate work buffer and the frame's copy of the attribute.
  void* pVertexList;
  _sAttribute* pAttribute;
  uint16_t usPrimitiveType;  // _sScene::PRIMITIVE_TYPE
  uint16_t usVertexNumber;

  // The shared pool and its next free packet; _sScene::initializePacket sets it back.
  static scenePacket packet_list[kPoolSize];
  static scenePacket* pPacketData;
};

class _sSceneManager {
public:
  // Bits of the flag word. 0x800, 0x1000, 0x2000, 0x4000 and 0x80000 are set when their
  // feature is switched off.
  enum : uint32_t {
    kFLAG_ENTRY = 0x1,              // holds a slot
    kFLAG_BEGIN = 0x2,              // the packet list is begun this frame
    kFLAG_FOG = 0x8,                // the fog kind is not 0
    kFLAG_DITHER = 0x10,
    kFLAG_WIREFRAME = 0x20,
    kFLAG_CLEAR_COLOR = 0x40,
    kFLAG_CLEAR_DEPTH = 0x80,
    kFLAG_COPY_CLEAR = 0x100,       // stored for the application
    kFLAG_DEPTH_ONLY = 0x200,       // colour writes off while drawing
    kFLAG_NO_DEPTH_BUFFER = 0x800,  // direct rendering draws without depth test
    kFLAG_NO_EXECUTE = 0x1000,      // sorted but not drawn
    kFLAG_NO_SORT = 0x2000,         // drawn in insertion order
    kFLAG_NO_SORT_ATTR = 0x4000,    // every model and primitive packet at attribute 2
    kFLAG_ORTHO_SCALE = 0x8000,
    kFLAG_CLEAR_STENCIL = 0x10000,
    kFLAG_STATE_SORT = 0x20000,     // model packets per shape, with the state in the key
    kFLAG_OCCLUSION_QUERY = 0x40000,
    kFLAG_NO_DIVIDE_2D_SORT = 0x80000,
  };
  static constexpr uint32_t kDefaultPacketListSize = 1024;
  static constexpr uint32_t kBackgroundColor = 0xFF204080u;

  using CallBack = void (*)(void*);

  _sSceneManager();
  virtual ~_sSceneManager();
  _sSceneManager(const _sSceneManager&) = delete;
  _sSceneManager& operator=(const _sSceneManager&) = delete;

  // ---- Table ----
  static _sSceneManager* get(unsigned long n) { return n < _sScene::kSceneManagerCount ? _sScene::pSceneManagerList[n] : nullptr; }
  void entrySceneManager(unsigned long n, _sSceneManager* manager) {
    if (n < _sScene::kSceneManagerCount) _sScene::pSceneManagerList[n] = manager;
  }
  void eraseSceneManager(unsigned long n) { entrySceneManager(n, nullptr); }
  static _sSceneManager* getCurrent() { return _sScene::pCurrentSceneManager; }

  // ---- Life cycle ----
  // Takes slot n (0: the lowest free one from 1 up) and sets the start values. Without a free
  // slot, or for n of 48 or more, the manager leaves the table (any slot it held is freed)
  // with flag 0x1 clear.
  void initialize(unsigned long n);
  void createPacketList(unsigned long n);
  void destroyPacketList();
  void initializePacketList();
  void terminate();
  // Empties the list; the first call of a frame also takes the camera snapshot.
  void beginPacketList();
  bool isBeginPacketList() const { return (ulFlags & kFLAG_BEGIN) != 0; }

  // ---- Attachments ----
  void attachCamera(_sCamera* camera) { pCamera = camera; }
  _sCamera* getAttachedCamera() const { return pCamera; }
  void attachColorBuffer(_sSerial::_sTexture* texture) { pColorTexture = texture; }
  void attachDepthBuffer(_sSerial::_sTexture* texture, bool depthOnly);
  void attachFrameBuffer(_sSceneFrameBuffer* buffer);
  void attachShadowMapSceneManager(_sShadowMapSceneManager* manager) { pShadowMapSceneManager = manager; }
  _sSerial::_sTexture* getAttachedColorBuffer() const { return pColorTexture; }
  _sSerial::_sTexture* getAttachedDepthBuffer() const { return pDepthTexture; }
  _sSceneFrameBuffer* getAttachedFrameBuffer() const { return pFrameBuffer; }
  _sShadowMapSceneManager* getAttachedShadowMapSceneManager() const { return pShadowMapSceneManager; }

  // ---- Viewport and clearing ----
  void setViewport(const _sScreenCoord* rect) { viewport = *rect; }
  void getViewport(_sScreenCoord* rect) const {
    if (rect != nullptr) *rect = viewport;
  }
  void setScissor(const _sScreenCoord* rect) { scissor = *rect; }
  void getScissor(_sScreenCoord* rect) const {
    if (rect != nullptr) *rect = scissor;
  }
  void setViewportClearMode(bool clearColor, bool clearDepth, const _sSerial::_sColor8& colour);
  void setBackgroundColor(const _sSerial::_sColor8& colour) { backgroundColor = colour; }
  _sSerial::_sColor8 getBackgroundColor() const { return backgroundColor; }
  void setEnableClearColor(bool on) { setFlag(kFLAG_CLEAR_COLOR, on); }
  void setEnableClearDepth(bool on) { setFlag(kFLAG_CLEAR_DEPTH, on); }
  void setEnableClearStencil(bool on) { setFlag(kFLAG_CLEAR_STENCIL, on); }
  bool isEnableClearColor() const { return (ulFlags & kFLAG_CLEAR_COLOR) != 0; }
  bool isEnableClearDepth() const { return (ulFlags & kFLAG_CLEAR_DEPTH) != 0; }
  bool isEnableClearStencil() const { return (ulFlags & kFLAG_CLEAR_STENCIL) != 0; }
  void setClearStencilValue(unsigned long value) { ulClearStencilValue = static_cast<uint32_t>(value); }
  uint32_t getClearStencilValue() const { return ulClearStencilValue; }
  void setCopyClearMode(bool on, const _sSerial::_sColor8& colour) {
    setFlag(kFLAG_COPY_CLEAR, on);
    copyClearColor = colour;
  }
  bool isCopyClearMode() const { return (ulFlags & kFLAG_COPY_CLEAR) != 0; }
  _sSerial::_sColor8 getCopyClearColor() const { return copyClearColor; }
  void enableDither(bool on) { setFlag(kFLAG_DITHER, on); }
  void enableWireFrame(bool on) { setFlag(kFLAG_WIREFRAME, on); }
  void enableDepthBuffer(bool on) { setFlag(kFLAG_NO_DEPTH_BUFFER, !on); }
  bool isEnableDepthBuffer() const { return (ulFlags & kFLAG_NO_DEPTH_BUFFER) == 0; }
  void enableOrthoScale(bool on) { setFlag(kFLAG_ORTHO_SCALE, on); }
  bool isEnableOrthoScale() const { return (ulFlags & kFLAG_ORTHO_SCALE) != 0; }
  void setOrthoScaleWindowSize(unsigned long width, unsigned long height) {
    ulOrthoScaleWindowWidth = static_cast<uint32_t>(width);
    ulOrthoScaleWindowHeight = static_cast<uint32_t>(height);
  }
  // Element (3, 3) of the snapshot projection above the engine's epsilon.
  bool isOrthoProjectionCamera() const { return mtxProjection.m[3][3] > _sMath::EPSILON; }

  // ---- Fog: every setter ends with the fog update ----
  void setFog(_sScene::FOG_KIND kind, float density, float near, float far, const _sSerial::_sColor8& colour);
  void setFogType(_sScene::FOG_KIND kind);
  void setFogDensity(float density);
  void setFogNear(float near);
  void setFogFar(float far);
  void setFogColor(const _sSerial::_sColor8& colour);
  void updateFog();
  void getFog(_sScene::FOG_KIND* kind, float* density, float* near, float* far, _sSerial::_sColor8* colour) const;
  // The pointer is not written.
  _sScene::FOG_KIND getFogType(_sScene::FOG_KIND* /*kind*/) const { return fogKind; }
  float getFogDensity() const { return fFogDensity; }
  float getFogNear() const { return fFogNear; }
  float getFogFar() const { return fFogFar; }
  _sSerial::_sColor8 getFogColor() const { return fogColor; }
  float getFogOffset() const { return fFogOffset; }
  float getFogScale() const { return fFogScale; }

  // ---- Sorting and execution switches ----
  void enableSortAttr(bool on) { setFlag(kFLAG_NO_SORT_ATTR, !on); }
  void setEnableStateSort(bool on) { setFlag(kFLAG_STATE_SORT, on); }
  void setEnableDivide2DSort(bool on) { setFlag(kFLAG_NO_DIVIDE_2D_SORT, !on); }
  void setEnableExecutePacket(bool on) { setFlag(kFLAG_NO_EXECUTE, !on); }
  void setEnableSortPacket(bool on) { setFlag(kFLAG_NO_SORT, !on); }

  // ---- Alpha test and depth overrides (stored for render passes) ----
  void setEnableForcedPunchThrough(bool on) { bForcedPunchThrough = on; }
  bool getEnableForcedPunchThrough() const { return bForcedPunchThrough; }
  void setForcedPunchThroughThresholdNumber(unsigned long n) { ulForcedPunchThroughThreshold = static_cast<uint32_t>(n); }
  uint32_t getForcedPunchThroughThresholdNumber() const { return ulForcedPunchThroughThreshold; }
  void setDisableAlphaTestOpaque(bool on) { bDisableAlphaTestOpaque = on; }
  void setDisableAlphaTestPunchThrough(bool on) { bDisableAlphaTestPunchThrough = on; }
  void setDisableAlphaTestTransparent(bool on) { bDisableAlphaTestTransparent = on; }
  void setDisableDepthTestOpaque(bool on) { bDisableDepthTestOpaque = on; }
  void setDisableDepthTestPunchThrough(bool on) { bDisableDepthTestPunchThrough = on; }
  void setDisableDepthTestTransparent(bool on) { bDisableDepthTestTransparent = on; }
  void setDisableDepthWriteOpaque(bool on) { bDisableDepthWriteOpaque = on; }
  void setDisableDepthWritePunchThrough(bool on) { bDisableDepthWritePunchThrough = on; }
  bool getDisableAlphaTestOpaque() const { return bDisableAlphaTestOpaque; }
  bool getDisableAlphaTestPunchThrough() const { return bDisableAlphaTestPunchThrough; }
  bool getDisableAlphaTestTransparent() const { return bDisableAlphaTestTransparent; }
  bool getDisableDepthTestOpaque() const { return bDisableDepthTestOpaque; }
  bool getDisableDepthTestPunchThrough() const { return bDisableDepthTestPunchThrough; }
  bool getDisableDepthTestTransparent() const { return bDisableDepthTestTransparent; }
  bool getDisableDepthWriteOpaque() const { return bDisableDepthWriteOpaque; }
  bool getDisableDepthWritePunchThrough() const { return bDisableDepthWritePunchThrough; }

  // ---- Occlusion ----
  void setOcclusionQuery(bool on);
  uint64_t getOcclusionResult() const {
    return (ulFlags & kFLAG_OCCLUSION_QUERY) != 0 && uiOcclusionQuery != 0 ? ullOcclusionResult : 0;
  }

  // ---- Callbacks around the list's execution ----
  void setUserExecutePacketList(CallBack proc, void* data) {
    pUserExecuteProc = proc;
    pUserExecuteData = data;
  }
  void setExecutePacketListStartCallback(CallBack proc, void* data) {
    pStartCallbackProc = proc;
    pStartCallbackData = data;
  }
  void setExecutePacketListEndCallback(CallBack proc, void* data) {
    pEndCallbackProc = proc;
    pEndCallbackData = data;
  }
  CallBack getExecutePacketListEndCallbackProc() const { return pEndCallbackProc; }
  void* getExecutePacketListEndCallbackData() const { return pEndCallbackData; }

  // ---- Adding packets: a full list or an empty pool refuses the packet and sets
  // _sScene::bPacketOverflow ----
  void addModel(_sModel* model);
  void addShapeList(_sModel* model, unsigned short first, unsigned short number, float depth, unsigned long attribute);
  // Built with the immediate primitives (zirn_primitive); type 3 packets.
  void addPrimitive(_sPrimitive* primitive);
  void addCallBack(unsigned long type, CallBack proc, void* data);

  // ---- Packets ----
  static uint32_t getPacketSortAttr(const scenePacket* packet) { return static_cast<uint32_t>(packet->ullKey >> 60); }
  static void enablePacketIgnore(scenePacket* packet, bool on) { packet->usIgnore = on ? 1 : 0; }
  // The key of a packet: attribute (4 bits), group (16), state (17) and the depth, opaque or
  // transparent style by the attribute. A NaN depth counts as 1 - epsilon, a negative depth
  // product as 0.
  static uint64_t getSortKey(float depth, unsigned long attribute, unsigned long group, unsigned long state);
  // Depth clamped to [epsilon, 1 - epsilon], NaN to 1 - epsilon.
  static float clampDepth(float depth);
  scenePacket** getPacketList() const { return ppPacketList; }
  uint32_t getPacketNumber() const { return ulPacketNumber; }
  uint32_t getPacketListSize() const { return ulPacketListSize; }

  // ---- Geometry queries ----
  void getProject(_sSerial::_sVector3d* out, const _sSerial::_sVector3d* point, const _sSerial::_sMatrix34* model) const;
  void getUnProject(_sSerial::_sVector3d* out, const _sSerial::_sVector3d* screen, const _sSerial::_sMatrix34*) const;
  float getCameraDistance(_sModel* model) const;

  // ---- Execution (zirn_scene_manager_gl.cpp) ----
  void executePacketList();
  void sortPacket();
  void executePacketListStart();
  // On the bound target: the viewport, the clears (inside the scissor rectangle unless it is
  // all zero), fog, dithering and the polygon mode of the flag word. Managers that bind their
  // own targets call it after binding.
  void prepareRenderTarget();
  void executePacketListEnd();
  void drawShape(_sModel* model, unsigned short first, unsigned short number);
  // Built with the immediate primitives: one type 3 packet as the list execution draws it.
  static void drawPrimitivePacket(scenePacket* packet);
  // The depth list of an earlier renderer; nothing here.
  void createDepthList(unsigned long) {}
  void destroyDepthList() {}
  void initializeDepthList() {}
  void setDepthSortNumber(long) {}
  long getDepthSortNumber() const { return 0; }

  // ---- Snapshot and settings, read by the GL layer ----
  uint32_t getIndex() const { return ulIndex; }
  uint32_t getFlags() const { return ulFlags; }
  // For managers that run their own execution of the list: the whole flag word, and the
  // projection snapshot.
  void setFlags(uint32_t flags) { ulFlags = flags; }
  void setProjectionMatrix(const _sSerial::_sMatrix44& projection) { mtxProjection = projection; }
  const _sSerial::_sMatrix34& getViewMatrix() const { return mtxView; }
  const _sSerial::_sMatrix44& getProjectionMatrix() const { return mtxProjection; }
  const _sSerial::_sMatrix44& getViewProjectionMatrix() const { return mtxViewProjection; }
  const _sSerial::_sMatrix34& getOrthoScaleMatrix3D() const { return mtxOrthoScale3D; }
  const _sSerial::_sMatrix34& getOrthoScaleMatrix2D() const { return mtxOrthoScale2D; }
  const _sSerial::_sVector3d& getCameraPosition() const { return vCameraPosition; }
  const _sSerial::_sVector3d& getCameraDirection() const { return vCameraDirection; }
  float getNear() const { return fNear; }
  float getFar() const { return fFar; }
  const _sScreenCoord& viewportRef() const { return viewport; }

private:
  void setFlag(uint32_t bit, bool on) {
    if (on) {
      ulFlags |= bit;
    } else {
      ulFlags &= ~bit;
    }
  }
  // Clears every table slot that holds this manager.
  void releaseSlots();
  // The next pool packet at the end of the list, or null (overflow noted) when either is full.
  scenePacket* takePacket();
  void addCallBackKey(uint64_t key, CallBack proc, void* data);
  void addModelPacket(_sModel* model, uint16_t first, uint16_t number, float depth, uint32_t attribute,
                      uint32_t state);
  uint32_t stateValue(const _sModel* model, uint32_t shape) const;
  float modelDepth(const _sModel* model) const;

  uint32_t ulIndex = 0;
  uint32_t ulFlags = 0;
  scenePacket** ppPacketList = nullptr;
  uint32_t ulPacketListSize = 0;
  uint32_t ulPacketNumber = 0;
  _sSerial::_sTexture* pColorTexture = nullptr;
  _sSerial::_sTexture* pDepthTexture = nullptr;
  _sSceneFrameBuffer* pFrameBuffer = nullptr;
  _sCamera* pCamera = nullptr;
  _sSerial::_sMatrix34 mtxView;
  _sSerial::_sMatrix44 mtxProjection;
  _sSerial::_sMatrix44 mtxViewProjection;
  _sSerial::_sMatrix34 mtxOrthoScale3D;
  _sSerial::_sMatrix34 mtxOrthoScale2D;
  _sSerial::_sVector3d vCameraPosition = {0, 0, 0};
  float fNear = 0.0f;
  float fFar = 0.0f;
  _sSerial::_sVector3d vCameraDirection = {0, 0, -1};
  uint32_t ulOrthoScaleWindowWidth = 0;
  uint32_t ulOrthoScaleWindowHeight = 0;
  _sScreenCoord viewport;
  _sScreenCoord scissor;
  _sSerial::_sColor8 backgroundColor = {0};
  _sSerial::_sColor8 copyClearColor = {0};
  uint32_t ulClearStencilValue = 0;
  _sScene::FOG_KIND fogKind = _sScene::kFOGKIND_NONE;
  _sSerial::_sColor8 fogColor = {0};
  float fFogNear = 0.0f;
  float fFogFar = 0.0f;
  float fFogOffset = 0.0f;
  float fFogScale = 0.0f;
  float fFogDensity = 0.0f;
  _sShadowMapSceneManager* pShadowMapSceneManager = nullptr;
  CallBack pUserExecuteProc = nullptr;
  void* pUserExecuteData = nullptr;
  CallBack pStartCallbackProc = nullptr;
  void* pStartCallbackData = nullptr;
  CallBack pEndCallbackProc = nullptr;
  void* pEndCallbackData = nullptr;
  uint64_t ullOcclusionResult = 0;
  unsigned int uiOcclusionQuery = 0;
  bool bForcedPunchThrough = false;
  uint32_t ulForcedPunchThroughThreshold = 0;
  bool bDisableAlphaTestOpaque = false;
  bool bDisableAlphaTestPunchThrough = false;
  bool bDisableAlphaTestTransparent = false;
  bool bDisableDepthTestOpaque = false;
  bool bDisableDepthTestPunchThrough = false;
  bool bDisableDepthTestTransparent = false;
  bool bDisableDepthWriteOpaque = false;
  bool bDisableDepthWritePunchThrough = false;
};

// The markers of the drawing phases: the transparent phase sets bit 0x400 of
// _sSystem::ulFlags, the opaque phases clear it.
void callbackOpaqueProc(void*);
void callbackTransparentProc(void*);
// Sorts entries low to high (inclusive) by key, as one recursive quicksort on the middle
// element; the order of equal keys follows from the procedure and is relied upon.
void QuickSort(scenePacket** list, int low, int high);
