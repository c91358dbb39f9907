// cRenderer: the game's renderer over the engine's scene managers, a singleton reached through
// tSingletonSupport<cRenderer>. The application makes it at start-up and initialises it once
// with its root scene manager and main camera: the set-up reads the settings, makes the
// off-screen frame buffers, the renderer's own textures (data/RENDERER/ and the 64 tone
// textures built in memory), the seventeen numbered passes with their cameras and shadow
// lights, and the shader drivers with the maps and matrices they sample; terminate releases all
// of it again. The shader drivers and the renderer utilities read the class-wide matrices that
// the render pass keeps current while a pass executes, the settings, the frame time stamp, the
// shadow-tone textures and the fill of the current render target. Until the set-up has run,
// those services answer nothing (no settings, no tone texture, no fill) and the frame time is 0.
//
// A file of data/RENDERER/ that is missing or unreadable is reported (the file named) and a
// neutral 1 x 1 texture takes its place, so the renderer still draws.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/util/SingletonSupport.h"

class cCarShader;
class cCourseShader;
class cEffectShader;
class cEdgeShader;
class cFrameBuffer;
class cGPUTimer;
class cLineArt;
class cPostEffect;
class cRenderPass;
class cRendererConfig;
class cShaderDriverManager;
class cShaderPreset;
class cShadowClipper;
class cShadowLight;
class cSunQueryPacket;
class cZorletaShader;
class i3DUINode;
class iRendererDebugger;
class _sSceneFrameBuffer;
class _sSceneManager;
namespace _sSerial {
class _sDisplayList;
class _sSceneDatabase;
class _sTexture;
class _sTextureImage;
}

class cRenderer : public tSingletonSupport<cRenderer> {
public:
  static constexpr uint32_t kToneTextureCount = 64;
  static constexpr uint32_t kDebugVectorCapacity = 128;
  static constexpr uint32_t kQueryPacketCapacity = 128;
  static constexpr uint32_t kLineArtCapacity = 128;
  // The design screen every scaled rectangle and margin is given on.
  static constexpr uint32_t kDesignWidth = 1360;
  static constexpr uint32_t kDesignHeight = 768;
  // The back mirror's view on the design screen (from its top left corner): the 2D layer's
  // mirror frame stands round it.
  static constexpr float kBackMirrorLeft = 424.0f;
  static constexpr float kBackMirrorTop = 32.0f;
  static constexpr float kBackMirrorRight = 936.0f;
  static constexpr float kBackMirrorBottom = 134.0f;
  // The scene databases' texture pool parameter the set-up chooses.
  static constexpr unsigned int kTexturePool = 36332;
  static constexpr float kTextureLODBiasBase = -1.03125f;

  // The numbers under which the engine keeps the renderer's scene managers; the engine runs
  // them from the highest number down.
  enum SCENE_MANAGER_ID : int32_t {
    kSCENE_MANAGER_ID_BACK_BUFFER = 1,
    kSCENE_MANAGER_ID_2D_NAVI_MAP = 2,
    kSCENE_MANAGER_ID_2D = 3,
    kSCENE_MANAGER_ID_BACK_MIRROR = 4,
    kSCENE_MANAGER_ID_GLARED = 5,
    kSCENE_MANAGER_ID_REDUCED = 6,  // has no name of its own
    kSCENE_MANAGER_ID_BLEND = 7,
    kSCENE_MANAGER_ID_SUB_WINDOW = 8,
    kSCENE_MANAGER_ID_BORED = 9,
    kSCENE_MANAGER_ID_MAIN = 10,
    kSCENE_MANAGER_ID_ROAD_SPECULAR = 11,
    kSCENE_MANAGER_ID_CAR_SPECULAR = 12,
    kSCENE_MANAGER_ID_CHARACTER_SHADOW = 13,
    kSCENE_MANAGER_ID_SHADOW_0 = 14,
    kSCENE_MANAGER_ID_SHADOW_1 = 15,
    kSCENE_MANAGER_ID_PROJ_SHADOW_0 = 16,
    kSCENE_MANAGER_ID_PROJ_SHADOW_1 = 17,
  };
  static constexpr int32_t kSCENE_MANAGER_ID_FIRST_PASS = kSCENE_MANAGER_ID_2D_NAVI_MAP;
  static constexpr int32_t kSCENE_MANAGER_ID_LAST = kSCENE_MANAGER_ID_PROJ_SHADOW_1;

  // The seven lights: 0 the sun, 1 and 2 aim shadow lights 0 and 1, 3 the character shader's
  // ambient light, 4 kept for callers, 5 and 6 the effect shader's two lights.
  enum LIGHT_ID : int32_t {
    kLIGHT_0 = 0,
    kLIGHT_1 = 1,
    kLIGHT_2 = 2,
    kLIGHT_3 = 3,
    kLIGHT_4 = 4,
    kLIGHT_5 = 5,
    kLIGHT_6 = 6,
  };
  static constexpr int32_t kLightCount = 7;

  // The shadow lights by which clippers are entered.
  enum SHADOW_CLIPPER_ID : int32_t {
    kSHADOW_CLIPPER_ID_0 = 0,
    kSHADOW_CLIPPER_ID_1 = 1,
    kSHADOW_CLIPPER_ID_CHARACTER = 2,
  };
  static constexpr int32_t kShadowClipperCount = 3;

  struct sLight {
    _sSerial::_sVector3d vDirection = {0.0f, -1.0f, 0.0f};
    _sSerial::_sVector3d vPosition = {0.0f, 0.0f, 0.0f};
    float fIntensity = 1.0f;
  };
  struct sProjLight {
    _sSerial::_sTexture* pLightMap = nullptr;  // not owned
    bool bEnable = false;
    _sCamera camera;
  };
  struct sDebugVector {
    _sSerial::_sVector3d vStart;
    _sSerial::_sVector3d vEnd;
    _sSerial::_sColor8 color;
    uint8_t ucFlag;
  };

  cRenderer();
  // Releases the cameras held by value; terminate is the caller's.
  ~cRenderer();
  cRenderer(const cRenderer&) = delete;
  cRenderer& operator=(const cRenderer&) = delete;

  // ---- Set-up and teardown ----
  // The whole set-up, once: settings, root manager re-initialised as number 1, texture pool,
  // frame buffers, textures, scene managers, shaders, post effects, the tone textures cached,
  // the LOD bias base, the shadow clippers, the sun query packet, the debug-vector queue, the
  // stretch viewport, the line art, the frame time and the GPU timer.
  void initialize(_sSceneManager* root, _sCamera* camera);
  void createFrameBuffers();
  void createTextures();
  void createSceneManagers();
  void createShaders();
  // Everything initialize made, released in reverse dependency order; pointers nulled.
  void terminate();

  // ---- Uploads ----
  // Draws the texture (the tone textures; a display list) once off-screen so that the driver
  // uploads it; blocks until the GPU has finished. The colour mask is fully on afterwards.
  // Inside a cUploadBatch the wait is the batch's: every texture is drawn at once and the
  // card is waited for once, when the outermost batch ends, before anything can draw with them.
  void cacheTexture(_sSerial::_sTexture* texture);
  // A scope whose cacheTexture calls share one wait for the graphics card. A load step caches
  // whole databases of textures; waiting after each texture leaves the card idle between
  // them and costs one round trip to its threads (a frame's worth on a busy machine) each.
  // Batches nest: the outermost one waits, and only when a texture was drawn in it.
  class cUploadBatch {
  public:
    cUploadBatch();
    ~cUploadBatch();
    cUploadBatch(const cUploadBatch&) = delete;
    cUploadBatch& operator=(const cUploadBatch&) = delete;
  };
  // The waits for the card the uploads have made so far (cacheTexture alone, or batches).
  static uint64_t getUploadWaits();
  void cacheTextures();
  void cacheDisplayList(_sSerial::_sDisplayList* displayList);
  // Class-wide forwarders to the scene's texture makers (sizes as 16-bit values).
  static void createTexture(_sSerial::_sTexture* texture, unsigned short width, unsigned short height,
                            _sScene::TEXTURE_FORMAT format);
  static void destroyTexture(_sSerial::_sTexture* texture);
  // The renderer keeps no log and no morph-map maker: these do nothing.
  static void createSphereMorphMap(const char* fileName);
  static void initializeLogFile(const char* fileName);

  // ---- Frame cycle ----
  // Once per frame: the GPU timer's tick while GPU timing is on.
  void tickGPUTimer();
  // Update: the shadow clippers emptied, the previous-frame camera taken, the frame time
  // refreshed (unless paused); then the cameras, shadow lights, sun and shaders aimed.
  void beginUpdate(bool refreshFrameTime);
  void endUpdate();
  // Draw: the frame's passes opened, then the lights reflected to the shaders, the shadow lights
  // fitted, the pass callbacks installed, the debug vectors and the line art drawn.
  void beginDraw();
  void endDraw();
  // The light vectors and light maps to the shaders (endDraw's steps 2 and 3).
  void reflectToShader();

  // The update's arithmetic. The course shader's sun visibility after a frame that measured
  // measured: min(1, measured x scale) weighed 0.035 against the previous 0.965, or taken
  // whole on a reset.
  static float smoothSunVisibility(float previous, float measured, float scale, bool reset);
  // The car reflection camera at position looking past the eye, 0.2 x their distance above it
  // (up (0, 1, 0)); at the eye itself only its direction becomes (0, 0, 1).
  static void aimCarSpecularCamera(_sCamera& camera, const _sSerial::_sVector3d& position,
                                   const _sSerial::_sVector3d& eye);
  // A shadow light looking along direction at its target, up (0, 1, 0) or, nearly along it,
  // (0, 0, 1); the unit orthographic box.
  static void aimShadowLight(_sCamera& light, const _sSerial::_sVector3d& direction);
  // Texture space (v downwards) x projection x view of a projected light's camera.
  static _sSerial::_sMatrix44 calcWorld2LightMapMatrix(const _sCamera& projected);

  // Pass callbacks: the user pointer is the renderer.
  static void _onBeginNavimap(void* renderer);
  static void _onBeginBackBuffer(void* renderer);
  static void _onBegin2D(void* renderer);
  static void _onEnd2D(void* renderer);
  static void _onBeginGlared(void* renderer);
  static void _onEndGlared(void* renderer);
  static void _onBeginMain(void* renderer);
  static void _onEndMain(void* renderer);
  static void _onBeginBackMirror(void* renderer);
  static void _onEndBackMirror(void* renderer);
  static void _onEndSpecularMap(void* renderer);
  static void _onEndRoadSpecular(void* renderer);
  static void _onEndCSG(void* renderer);
  static void _onEndBlend(void* renderer);
  static void _onBeginReduced(void* renderer);
  // The colour mask of the 4-bit mask the user pointer carries: red bit 3, green bit 2, blue
  // bit 1, alpha bit 0.
  static constexpr uintptr_t kCOLOR_MASK_R = 8, kCOLOR_MASK_G = 4, kCOLOR_MASK_B = 2, kCOLOR_MASK_A = 1;
  static constexpr uintptr_t kCOLOR_MASK_ALL = 15;
  static void _setColorMask(void* mask);
  static void* colorMaskData(uintptr_t mask) { return reinterpret_cast<void*>(mask); }
  // An arrow cursor at the mouse position; no pass installs it.
  static void _drawCursor(void* renderer);

  void onBeginNavimap();
  void onBeginBackBuffer() {}
  void onBegin2D();
  void onEnd2D();
  void onBeginGlared();
  void onEndGlared();
  void onBeginMain();
  void onEndMain();
  void onBeginBackMirror();
  void onEndBackMirror();
  void onEndSpecularMap();
  void onEndRoadSpecular() {}
  void onEndCSG();
  void onEndBlend();
  void onBeginReduced();

  // ---- Snapshots ----
  static constexpr size_t kSnapshotNameSize = 260;
  // The next finished frame copied into the snapshot texture (by the 2D pass's end).
  void snapshot() { bSnapshot = true; }
  // The name kept (259 characters at most) and pass 1 opened for one frame; the frame is
  // written to that file at the end of its 2D pass.
  void snapshot(const char* name);
  // The name, count and flag kept; the end of this frame's draw renders it again as count x
  // count enlarged tiles into that file (writeSnapshotPicture).
  void snapshot(const char* name, uint32_t count, bool flag);
  // The primary frame buffer's finished frame into the file (BMP for a ".bmp" name, else an
  // ARGB DDS); the end of the 2D pass calls it for a named request. False when not written.
  bool writeSnapshotFile(const char* path) const;
  // The frame prepared so far (every pass from the back buffer on, lists open) rendered by a
  // scene renderer as count x count tiles into one picture, a BMP of count times the
  // cropped tile (cSceneRenderer::render). False, with a message, when not written.
  static bool writeSnapshotPicture(const char* path, uint32_t count, bool flag);
  bool isSnapshotRequested() const { return bSnapshot; }
  bool isFileSnapshotRequested() const { return bFileSnapshot; }
  bool isSnapshotSequenceRequested() const { return bSnapshotSequence; }
  const char* getSnapshotName() const { return acSnapshotName; }
  uint32_t getSnapshotCount() const { return ulSnapshotCount; }
  bool getSnapshotFlag() const { return bSnapshotFlag; }
  // The developer overlay switch endDraw toggles.
  bool isDebugOverlayHidden() const { return bHideDebugOverlay; }

  // ---- Names ----
  // The number's name, "UNKNOWN" for numbers without one (0, 6, above 17).
  static const char* getSceneManagerName(int32_t number);

  // Clip space to texture space: rows (0.5, 0, 0, 0.5), (0, 0.5, 0, 0.5), (0, 0, 0.5, 0.5),
  // (0, 0, 0, 1), points as columns.
  static _sSerial::_sMatrix44 s_m4Proj2Texture;
  // The view-projection of the pass being executed, and its product with the current world
  // matrix; the identity until a pass sets them.
  static _sSerial::_sMatrix44 s_m4ViewProj;
  static _sSerial::_sMatrix44 s_m4WorldViewProj;
  // The world matrix the last product used (not owned), null until then.
  static const _sSerial::_sMatrix34* s_pm3World;

  // The renderer keeps no log: diagnostics formatted for it go nowhere.
  static void outputDebugString(const char* format, ...) __attribute__((format(printf, 1, 2)));

  // The renderer debugger of the installed renderer; null in the cabinet build.
  static iRendererDebugger* getDebugger();
  // The developer switch: the environment variable VANTOR_RENDERER_DEBUGGER set to "1", or the
  // developer entry VANTOR_DEVELOPER_MENU set (game/util/DeveloperSwitch.h).
  static constexpr const char* kDebuggerSwitch = "VANTOR_RENDERER_DEBUGGER";
  static bool isDebuggerRequested();
  // Makes the debugger through the developer tools' creator, initialises it and switches the
  // engine's mouse polling on (nothing when the renderer has one, or when no creator is linked
  // in); true when the renderer then has a debugger. With it comes the gizmo root, when the
  // developer tools installed its table. initialize calls it when the switch is on; the
  // developer menu may call it too.
  bool createDebugger();
  // Deletes the debugger (terminate's first step).
  void destroyDebugger();
  // The root of the developer tools' 3D gizmos of the installed renderer; null in the cabinet
  // build (createDebugger makes it beside the debugger).
  static i3DUINode* get3DUIRoot();
  // The gizmo root deleted with its tree (terminate's first step, beside the debugger).
  void destroy3DUIRoot();

  // ---- Settings ----
  // The settings read at set-up (owned), null before.
  const cRendererConfig* getConfig() const { return pConfig; }
  // The switch of the installed renderer's settings; off without a renderer or settings.
  static bool isEnableConfig(int32_t boolId);

  // ---- Frame time ----
  // _sSystem::getFrameTime as latched at the start of the frame's update; 0 before the first.
  uint32_t getFrameTime() const { return ulFrameTime; }
  // The installed renderer's frame time, 0 without a renderer.
  static uint32_t getCurrentFrameTime();

  // ---- State services ----
  // The tone texture of index trunc(63 x level): an index above 63, a product of -1 or less
  // and a level that is not a number give texture 63, so no level reads outside the table.
  // Null while the table is not filled.
  _sSerial::_sTexture* getShadowToneTexture(float level) const;
  static uint32_t getShadowToneIndex(float level);
  // Fills the current render target with the colour through the post effects; nothing
  // without them.
  void fillRenderTarget(const _sSerial::_sVector4d& colour) const;
  // The frame buffer's contents copied into its colour texture, then the stencil of its depth
  // texture written as a BMP to "<base name>_stencil.bmp" (white where not 0). False, with a
  // message on the error stream, when there is no frame buffer, no depth texture or the file
  // cannot be written.
  bool writeToFile(_sSceneFrameBuffer* frameBuffer, const char* baseName) const;

  // ---- Post effects ----
  // The post effects, null until the renderer's set-up makes them; the query packets take
  // their test shader from them.
  cPostEffect* getPostEffect() const { return pPostEffect; }
  void setPostEffect(cPostEffect* postEffect) { pPostEffect = postEffect; }

  // ---- Shader drivers ----
  // The manager of the renderer's shader drivers and the 2D kit's material presets (owned),
  // null before the set-up makes them.
  cShaderDriverManager* getShaderDriverManager() const { return pShaderDriverManager; }
  cShaderPreset* getShaderPreset() const { return pShaderPreset; }

  // ---- State services: plain stores ----
  void setLightDirection(LIGHT_ID id, const _sSerial::_sVector3d& v) { aLight[id].vDirection = v; }
  const _sSerial::_sVector3d& getLightDirection(LIGHT_ID id) const { return aLight[id].vDirection; }
  void setLightPosition(LIGHT_ID id, const _sSerial::_sVector3d& v) { aLight[id].vPosition = v; }
  const _sSerial::_sVector3d& getLightPosition(LIGHT_ID id) const { return aLight[id].vPosition; }
  void setLightIntensity(LIGHT_ID id, float v) { aLight[id].fIntensity = v; }
  float getLightIntensity(LIGHT_ID id) const { return aLight[id].fIntensity; }
  void setTone(float composite, float luminance, float chroma) {
    fToneComposite = composite;
    fToneLuminance = luminance;
    fToneChroma = chroma;
  }
  void getTone(float* composite, float* luminance, float* chroma) const;
  void setLightMap(uint32_t index, _sSerial::_sTexture* texture) { aProjLight[index].pLightMap = texture; }
  void resetLightMap(uint32_t index) {
    aProjLight[index].pLightMap = nullptr;
    aProjLight[index].bEnable = false;
  }
  void setEnableProjLight(uint32_t index, bool on) { aProjLight[index].bEnable = on; }
  bool isEnableProjLight(uint32_t index) const { return aProjLight[index].bEnable; }
  void setProjLightCamera(uint32_t index, const _sCamera& camera);
  void setShadowCasterPos(uint32_t index, const _sSerial::_sVector3d& position);
  const _sSerial::_sVector3d& getShadowCasterPos(uint32_t index) const;
  // Appends to the light's clipper list (a clipper past its capacity is dropped); empties it.
  void addShadowClipper(SHADOW_CLIPPER_ID id, cShadowClipper* clipper);
  void removeShadowClipper(SHADOW_CLIPPER_ID id);
  cShadowLight* getShadowLight(SHADOW_CLIPPER_ID id) const { return apShadowClipperLight[id]; }
  // The light whose list a clipper id enters (the set-up enters its own three).
  void setShadowLight(SHADOW_CLIPPER_ID id, cShadowLight* light) { apShadowClipperLight[id] = light; }
  void setCharacterShadowDepthBias(float bias) { fCharacterShadowDepthBias = bias; }
  float getCharacterShadowDepthBias() const { return fCharacterShadowDepthBias; }
  void setEnableDrawCarSpecularMap(bool on) { bDrawCarSpecularMap = on; }
  bool isEnableDrawCarSpecularMap() const { return bDrawCarSpecularMap; }
  void setCarSpecularCameraPosition(const _sSerial::_sVector3d& v) { vCarSpecularCameraPosition = v; }
  const _sSerial::_sVector3d& getCarSpecularCameraPosition() const { return vCarSpecularCameraPosition; }
  void setEnableUseReducedPass(bool use, bool afterGlare) {
    bUseReducedPass = use;
    bReducedAfterGlare = afterGlare;
  }
  void setStretchCombinerFlag(unsigned long flag) { ulStretchCombinerFlag = static_cast<uint32_t>(flag); }
  uint32_t getStretchCombinerFlag() const { return ulStretchCombinerFlag; }
  const _sScreenCoord& getStretchViewport() const { return stretchViewport; }
  // The main buffer samples LINEAR when the viewport's size differs from its own, else POINT.
  void setStretchViewport(const _sScreenCoord& viewport);
  // Pixels of a 1360-wide screen, stored as fractions of 1360 (both components).
  void setScreenMargin(const _sSerial::_sVectorStruct2d& margin);
  void setScreenOffset(const _sSerial::_sVectorStruct2d& offset);
  const _sSerial::_sVector2d& getScreenMargin() const { return vScreenMargin; }
  const _sSerial::_sVector2d& getScreenOffset() const { return vScreenOffset; }
  void setEnableDrawSun(bool on);
  bool isEnableDrawSun() const;
  void setRayleighColor(const _sSerial::_sVector3d& colour);
  // Switching off while on stops the timer first.
  void setEnableGPUTimer(bool on);
  bool isEnableGPUTimer() const { return bEnableGPUTimer; }
  void resetBackMirrorViewport();
  _sSerial::_sTexture* getSnapshotTexture() const;

  // ---- State services: viewports and utilities ----
  // The rectangle (x0, y0)-(x1, y1) of a dw x dh design screen on a tw x th target, for a
  // window of sw x sh whose height the design fills, centred across.
  static _sScreenCoord getScaledViewport(float x0, float y0, float x1, float y1, float dw, float dh, float tw,
                                         float th, float sw, float sh);
  // The sub-window pass's viewport from a rectangle of the design rectangle (or the 2D pass's
  // viewport size when there is none).
  void setPartsWindowViewPort(const _sScreenCoord& rect, const _sScreenCoord* design);
  // The camera's up vector := up when its squared dot with the view direction exceeds 0.9.
  static void setProperUpVector(_sCamera* camera, const _sSerial::_sVector3d& up);
  // Loads the file first: a missing file or an index past its textures keeps the current map
  // and database. Otherwise the old database goes and "_user_DiffuseMap" takes the new map.
  bool loadDiffuseMap(const char* file, uint32_t index);
  // Queues a vector into the main pass (opaque white without a colour); false when 128 are
  // queued already.
  bool drawVector(const _sSerial::_sVector3d& start, const _sSerial::_sVector3d& end,
                  const _sSerial::_sColor8* colour, bool flag);
  uint32_t getDebugVectorNumber() const { return ulDebugVectorNumber; }
  const sDebugVector* getDebugVectors() const { return pDebugVector; }

  // ---- Parts ----
  cRenderPass* getRenderPass(int32_t number) const;
  _sSceneManager* getBackBufferSceneManager() const { return pBackBufferSceneManager; }
  _sCamera* getMainCamera() const { return pMainCamera; }
  _sCamera* getNaviMapCamera() const { return pNaviMapCamera; }
  _sCamera* getBackMirrorCamera() const { return pBackMirrorCamera; }
  _sCamera& getCarSpecularCamera() { return carSpecularCamera; }
  _sCamera& getPrevFrameCamera() { return prevFrameCamera; }
  const _sScreenCoord& getBackMirrorViewport() const { return backMirrorViewport; }
  cSunQueryPacket* getSunQueryPacket() const { return pSunQueryPacket; }
  cLineArt* getLineArt() const { return pLineArt; }
  cGPUTimer* getGPUTimer() const { return pGPUTimer; }
  _sSerial::_sMatrix44& getWorld2LightMapMatrix(uint32_t index) { return am4World2LightMap[index]; }

  // Public switches and parameters other subsystems set directly.
  bool bDrawCarSpecularMap = true;
  bool bDrawBackMirror = false;
  // Set while the course-select scene owns the sub-window manager.
  bool bCourseSelect = false;
  bool bDrawNaviMap = false;
  bool bDrawSubWindow = false;
  bool bDrawBored = false;
  bool bMainAlphaDepth = false;
  bool bDrawBlend = false;
  uint8_t ucBlendAlpha = 255;
  bool bUseReducedPass = false;
  bool bReducedAfterGlare = false;
  bool bEnablePostEffect = true;
  bool bEnableDOF = false;
  // Set by the automatic camera directors on every frame they switch shots; the replay's
  // teardown clears it.
  bool bCameraCut = false;
  float fDOFFocus = 0.1f;
  float fDOFFactor = -7.0f;
  float fDOFBlur = 0.003f;
  bool bEnableAA = false;
  uint32_t ulStretchCombinerFlag = 4;
  bool bResetSunVisibility = false;
  float fSunVisibilityScale = 1.0f;
  // Written by the story's sequences: the race is running, a second race flag, the cut scene's
  // two flags (set while a rival talk holds the course) and its update flag (every talk frame).
  bool bRaceRunning = false;
  bool bRaceSecond = false;
  bool abCutScene[2] = {false, false};
  bool bCutSceneUpdate = false;

  // Filled by the set-up; owned unless marked.
  cRendererConfig* pConfig = nullptr;
  cPostEffect* pPostEffect = nullptr;
  cShaderDriverManager* pShaderDriverManager = nullptr;  // deletes its drivers
  cShaderPreset* pShaderPreset = nullptr;
  cCarShader* pCarShader = nullptr;          // the manager's
  cCourseShader* pCourseShader = nullptr;    // the manager's
  cZorletaShader* pZorletaShader = nullptr;  // the manager's
  cEffectShader* pEffectShader = nullptr;    // the manager's
  cEdgeShader* pEdgeShader = nullptr;        // the manager's
  _sSerial::_sTexture* pToneTexture[kToneTextureCount] = {};
  _sSerial::_sTextureImage* pToneImage[kToneTextureCount] = {};
  uint32_t ulFrameTime = 0;
  iRendererDebugger* pRendererDebugger = nullptr;  // owned; made only by the developer switch
  i3DUINode* p3DUIRoot = nullptr;                  // owned; made only with the debugger

  // Frame buffers.
  cFrameBuffer* pMainFrameBuffer = nullptr;
  cFrameBuffer* pBlendFrameBuffer = nullptr;
  cFrameBuffer* pGlareTargetFrameBuffer = nullptr;  // on the main buffer's textures
  cFrameBuffer* pCarSpecularWorkFrameBuffer = nullptr;
  cFrameBuffer* pCarSpecularWorkSmallFrameBuffer = nullptr;
  cFrameBuffer* pCarSpecularFrameBuffer = nullptr;
  cFrameBuffer* pRoadSpecularFrameBuffer = nullptr;
  cFrameBuffer* pShadowFrameBuffer[2] = {};
  cFrameBuffer* pCharacterShadowFrameBuffer = nullptr;  // on shadow buffer 0's colour texture
  cFrameBuffer* pGlareFrameBuffer[2] = {};
  cFrameBuffer* pReducedFrameBuffer = nullptr;
  cFrameBuffer* pSnapshotFrameBuffer = nullptr;

  // Textures: the databases' texture 0 (the database's), or the neutral stand-in of a file
  // that could not be loaded (owned with its image).
  struct sRendererTexture {
    _sSerial::_sSceneDatabase* pDatabase = nullptr;
    _sSerial::_sTexture* pStandIn = nullptr;
    _sSerial::_sTextureImage* pStandInImage = nullptr;
    _sSerial::_sTexture* get() const;
  };
  sRendererTexture morphMap;
  sRendererTexture dummyLight;
  sRendererTexture uvOffset;
  sRendererTexture drawLine;
  _sSerial::_sSceneDatabase* pDiffuseMapDatabase = nullptr;
  _sSerial::_sTexture* pMorphTable = nullptr;     // morphMap's texture; null with cube reflections
  _sSerial::_sTexture* pDummyLightMap = nullptr;  // dummyLight's texture
  _sSerial::_sTexture* pLineTexture = nullptr;    // drawLine's texture
  _sSerial::_sTexture* pUVOffsetTexture = nullptr;
  _sSerial::_sTexture* pDiffuseMapTexture = nullptr;  // "_user_DiffuseMap" (owned)
  _sSerial::_sTexture* pPaddingTexture = nullptr;     // "_user_padding" (owned; the image is not)
  _sSerial::_sTexture* pLightMapTexture[2] = {};      // "_user_LightMap%1d" (owned; images are not)

private:
  _sSerial::_sTexture* loadRendererTexture(const char* path, sRendererTexture& slot, uint32_t standInArgb);
  static void releaseRendererTexture(sRendererTexture& slot);
  // A texture object of the name, mip NONE, type EX7, with no image yet.
  static _sSerial::_sTexture* newTexture(const char* name);
  // Releases a texture made by newTexture. Its image and GL texture, when it shows one, are
  // another's (a database's, a projected light's, an image released before): they are
  // forgotten, never deleted.
  static void releaseTexture(_sSerial::_sTexture*& texture);
  void createToneTextures();
  cRenderPass* createPass(int32_t number, unsigned long packets, _sSceneFrameBuffer* target, _sCamera* camera,
                          bool clearColor, bool clearDepth, bool clearStencil, const _sSerial::_sColor8& colour,
                          const _sScreenCoord& viewport);
  static _sScreenCoord sizeOf(const _sSceneFrameBuffer* buffer);

  _sSceneManager* pBackBufferSceneManager = nullptr;  // the application's
  _sCamera* pMainCamera = nullptr;                    // the application's
  _sCamera* pNaviMapCamera = nullptr;
  _sCamera* pBackMirrorCamera = nullptr;
  _sCamera carSpecularCamera;
  _sCamera prevFrameCamera;
  cShadowLight* pShadowLight[2] = {};
  cShadowLight* pCharacterShadowLight = nullptr;
  cShadowLight* apShadowClipperLight[kShadowClipperCount] = {};
  sLight aLight[kLightCount];
  sProjLight aProjLight[2];
  _sSerial::_sMatrix44 am4World2LightMap[2];
  cSunQueryPacket* pSunQueryPacket = nullptr;
  cLineArt* pLineArt = nullptr;
  cGPUTimer* pGPUTimer = nullptr;
  bool bEnableGPUTimer = false;
  sDebugVector* pDebugVector = nullptr;
  uint32_t ulDebugVectorNumber = 0;
  uint32_t ulDebugVectorCapacity = 0;
  float fToneComposite = 1.0f;
  float fToneLuminance = 1.0f;
  float fToneChroma = 1.0f;
  float fCharacterShadowDepthBias = 0.0f;
  _sSerial::_sVector3d vCarSpecularCameraPosition = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector2d vScreenMargin = {0.0f, 0.0f};
  _sSerial::_sVector2d vScreenOffset = {0.0f, 0.0f};
  // The reduced pass's image over the current target.
  void compositeReduced();
  bool bSnapshot = false;
  bool bFileSnapshot = false;
  bool bSnapshotSequence = false;
  char acSnapshotName[kSnapshotNameSize] = {};
  uint32_t ulSnapshotCount = 2;
  bool bSnapshotFlag = false;
  bool bHideDebugOverlay = false;
  _sScreenCoord stretchViewport{0, 0, 1360, 768, 1360, 768};
  _sScreenCoord backMirrorViewport{0, 0, 1360, 768, 1360, 768};
};
