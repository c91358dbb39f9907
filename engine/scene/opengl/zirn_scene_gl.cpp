// _sScene's GL back end: the tables and settings, start-up and shut-down of the graphics, the
// frame, the multisample hint and the occlusion queries. _sScene is installed here as the
// engine system's scene seam.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/seam/zirn_shader_seam.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/system/Fix.h"
#include "engine/system/SceneSeam.h"
#include "engine/system/System.h"
#include "engine/window/WinProc.h"

// Indexed by manager number; execute walks this table from the top down, and initialize only
// clears the pointers, so whatever they refer to must be released by terminate beforehand.
_sSceneManager* _sScene::pSceneManagerList[_sScene::kSceneManagerCount] = {};
_sLight* _sScene::pLightList[_sScene::kLightCount] = {};
_sSceneManager* _sScene::pCurrentSceneManager = nullptr;
_sSerial::_sSceneDatabase* _sScene::pSceneDatabaseList[_sScene::kSceneDatabaseCount] = {};
std::map<std::string, _sSerial::_sSceneDatabase*>* _sScene::pMapSceneDatabase = nullptr;
_sShaderManagerBase* _sScene::pShaderManager = nullptr;
_sSceneFrameBuffer* _sScene::_pPrimaryFrameBuffer = nullptr;
// All zeros until initializeGraph stores the window's size. A 1280 by 720 window gives {0, 0,
// 1280, 720, -1, -1}, which executeEnd then applies after every frame.
_sScreenCoord _sScene::_resetViewport = {0, 0, 0, 0, -1, -1};
void (*_sScene::pPreSceneCallbackProc)(void*) = nullptr;
void* _sScene::pPreSceneCallbackData = nullptr;
void (*_sScene::pPostSceneCallbackProc)(void*) = nullptr;
void* _sScene::pPostSceneCallbackData = nullptr;
// Both multisample settings are read by initializeGraph, so the sample count has to be chosen
// before start-up: the window's context is made with it.
uint32_t _sScene::ulFSAASample = 0;
uint32_t _sScene::ulFSAASampleQuality = 0;
bool _sScene::bPacketOverflow = false;
float _sScene::fZBufferNear = 0.0f;
float _sScene::fZBufferFar = 1.0f;
int32_t _sScene::slDepthBiasBase = 128;
// Added to each texture's own lodBias at the moment its sampling is set up; changing it later does
// not touch textures that already exist.
float _sScene::fTextureLODBiasBase = 0.0f;
bool _sScene::_bIsUseFBO = true;

namespace {

// Raised as one group wherever initializeGraph gives up, always without kFLAG_GRAPHICS_UP, so
// waitFrame neither paces nor swaps after a failed start.
constexpr uint32_t kGraphicsFailed = _sSystem::kFLAG_ABORT | _sSystem::kFLAG_TERMINATE | _sSystem::kFLAG_GRAPHICS_ERROR;

// Shared by start-up and setFSAASampleQuality so that both map a quality the same way: the default
// 0 asks for speed, 1 for the best picture, and 2 or more leaves the choice to the driver.
GLenum qualityHint(uint32_t quality) {
  if (quality == 0) return GL_FASTEST;
  if (quality == 1) return GL_NICEST;
  return GL_DONT_CARE;
}

// The engine system reaches the scene through this seam.
void seamInitializeGraph() { _sScene::initializeGraph(nullptr); }

// The entries are positional and must follow the member order of _sSceneSeam. initializeGraph goes
// in through a wrapper because the seam's entry takes no argument.
const _sSceneSeam kSceneSeam = {
    seamInitializeGraph, _sScene::initialize, _sScene::initializeShader, _sScene::beginGraph,
    _sScene::execute,    _sScene::endGraph,   _sScene::waitFrame,        _sScene::terminate,
    _sScene::terminateShader, _sScene::terminateGraph,
};
// Its constructor runs during static initialization and receives the table's address; the table is
// defined above it in the same source file, so it is initialized first.
const _sSceneSeamInstaller kSceneSeamInstaller(&kSceneSeam);

// The scene databases bind their render states through the manager this class made: by the
// state's shader name, then by its description word, then the nearest replacement.
_sShader* seamShaderByName(_sShaderManagerBase* manager, const char* name) {
  if (manager == nullptr || name == nullptr) return nullptr;
  // The downcast holds because initializeShader creates exactly an _sShaderManager and installs
  // this seam itself. Another manager type behind the base pointer would make the cast undefined.
  return static_cast<_sShaderManager*>(manager)->getShaderByName(name);
}
_sShader* seamShaderByDesc(_sShaderManagerBase* manager, unsigned long desc) {
  if (manager == nullptr) return nullptr;
  // unsigned long is 64 bits wide on 64-bit Linux; only the low 32 bits make up the description
  // word.
  return manager->getShaderByDesc(static_cast<uint32_t>(desc));
}
_sShader* seamReplacementShader(_sShaderManagerBase* manager, unsigned long desc) {
  if (manager == nullptr) return nullptr;
  return static_cast<_sShaderManager*>(manager)->getReplacementShader(static_cast<uint32_t>(desc));
}
const _sShaderSeam kShaderSeam = {seamShaderByName, seamShaderByDesc, seamReplacementShader};

}  // namespace

// Forgets managers, lights and databases without freeing any of them. Used at start-up and again
// by resetForTest, which is why the map may already exist.
void _sScene::initialize() {
  for (_sSceneManager*& manager : pSceneManagerList) manager = nullptr;
  for (_sLight*& light : pLightList) light = nullptr;
  pCurrentSceneManager = nullptr;
  for (_sSerial::_sSceneDatabase*& database : pSceneDatabaseList) database = nullptr;
  // A second start (the tests' reset) keeps the map object and empties it.
  if (pMapSceneDatabase == nullptr) {
    pMapSceneDatabase = new std::map<std::string, _sSerial::_sSceneDatabase*>;
  } else {
    pMapSceneDatabase->clear();
  }
  initializePacket();
}

void _sScene::terminate() {
  // Managers are shut down before the databases are released.
  for (int32_t n = 0; n < kSceneManagerCount; ++n) {
    if (_sSceneManager* manager = _sSceneManager::get(n)) manager->terminate();
  }
  // Every loaded database is let go: the references beyond the two of a load (its serializer's
  // and its loader's) first, then kill frees its GL objects, serializer and slot and drops one.
  for (int32_t id = 0; id < kSceneDatabaseCount; ++id) {
    // With a reference count of 5, three unlinks bring it to 2 before kill; a count of 2 or less
    // goes straight to kill.
    _sSerial::_sSceneDatabase* database = pSceneDatabaseList[id];
    if (database == nullptr) continue;
    while (database->getRefCount() > 2) database->unlink();
    // From here on the pointer serves only for comparison with the slot and is not dereferenced,
    // since kill may have ended the object.
    database->kill();
    // A database whose slot is not its own ID leaves it to be cleared here.
    if (pSceneDatabaseList[id] == database) pSceneDatabaseList[id] = nullptr;
  }
  delete pMapSceneDatabase;
  // Nulling the pointer lets a later initialize build a new map instead of clearing a deleted one.
  pMapSceneDatabase = nullptr;
}

void _sScene::initializeShader() {
  // Without shader objects pShaderManager stays null, which terminateShader and the seam functions
  // accept. initializeGraph must have run first, because init_extensions fills in this flag.
  if (!zirn::g_glh_helper.is_shader_objects) return;
  auto* manager = new _sShaderManager;
  pShaderManager = manager;
  // Nothing can be drawn without the default shaders.
  if (!manager->initialize()) {
    const std::string& why = manager->getLoadError();
    std::fprintf(stderr, "ERROR: the default shaders could not be made from %s/shader/Cg%s%s\n",
                 _sShaderManager::getShaderFilePath(), why.empty() ? "" : ": ", why.c_str());
    std::exit(1);
  }
  // Installed only once the default shaders exist, so the databases cannot bind render states
  // through a manager that failed to initialize.
  sShaderSeam_install(&kShaderSeam);
}

void _sScene::terminateShader() {
  if (pShaderManager == nullptr) return;
  // The seam is taken down before the manager is deleted, so no lookup can reach a dead object. A
  // seam that someone else has installed since is left alone.
  if (sShaderSeam_get() == &kShaderSeam) sShaderSeam_install(nullptr);
  pShaderManager->terminate();
  delete pShaderManager;
  pShaderManager = nullptr;
}

// The procedure runs first in execute, ahead of every manager. Null switches it off; data is
// handed back as it is and stays the caller's.
void _sScene::setPreSceneCallBack(void (*proc)(void*), void* data) {
  pPreSceneCallbackProc = proc;
  pPreSceneCallbackData = data;
}

// The counterpart that runs last in execute, after the render target and viewport are reset and
// the packets are initialized again.
void _sScene::setPostSceneCallBack(void (*proc)(void*), void* data) {
  pPostSceneCallbackProc = proc;
  pPostSceneCallbackData = data;
}

void _sScene::execute() {
  if (pPreSceneCallbackProc != nullptr) pPreSceneCallbackProc(pPreSceneCallbackData);
  bPacketOverflow = false;
  // 3. From manager 47 down to 0: a higher number is drawn first.
  for (int32_t n = kSceneManagerCount - 1; n >= 0; --n) {
    // Zeroed before the test below, so a skipped manager reports no time instead of the figure
    // from an earlier frame.
    _sSystem::ulSceneGraphTime[n] = 0;
    _sSceneManager* manager = pSceneManagerList[n];
    if (manager == nullptr || !manager->isBeginPacketList()) continue;
    const uint32_t start = _sSystem::getTimeHighPrec();
    // Stays set while this manager's packets run: terminateDirectRender, called from a callback
    // packet, takes the camera and the depth setting from it. After the loop it is null again.
    pCurrentSceneManager = manager;
    manager->executePacketList();
    manager->initializePacketList();
    // The unsigned difference stays right when the clock wraps: a start of 0xFFFFFFF0 and an end
    // of 0x10 give 32.
    _sSystem::ulSceneGraphTime[n] = _sSystem::getTimeHighPrec() - start;
  }
  // 4. The debug-text overlay, over every manager's picture.
  _sFix::execute();
  // 5.
  pCurrentSceneManager = nullptr;
  // 6. The frame's immediate vertices and attributes.
  _sPrimitive::reset();
  // 7, 8.
  executeEnd();
  initializePacket();
  if (pPostSceneCallbackProc != nullptr) pPostSceneCallbackProc(pPostSceneCallbackData);
}

void _sScene::executeEnd() {
  // The target is switched before the viewport is set, so the frame's last viewport is the full
  // window's, whatever target the packets left behind.
  _sRender::setRenderTarget(nullptr, true, true);
  _sRender::setViewport(&_resetViewport);
}

void _sScene::clearFrameBuffer() {
  const _sRenderGL& gl = _sRender::getGL();
  const bool noStencil = (_sSystem::ulFlags & _sSystem::kFLAG_NO_STENCIL) != 0;
  for (int pass = 0; pass < 2; ++pass) {
    // Clear values are GL state and have to be set before the clear that uses them; 1.0 is the far
    // end of the depth range. No clear colour is set here, so the current one applies.
    gl.clearDepth(1.0);
    if (noStencil) {
      gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      gl.clearStencil(0);
      gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
  }
}

void _sScene::initializeGraph(_sSceneInitParam*) {
  // A repeated call does nothing while the graphics are up; terminateGraph clears the flag, after
  // which a new start is possible.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_GRAPHICS_UP) != 0) return;
  // 1. The window.
  if (!sWinProc_MakeWindow()) {
    _sSystem::ulFlags |= kGraphicsFailed;
    return;
  }
  // 2, 3. The primary frame buffer makes the window's context. Without one nothing can be
  // drawn: the engine stops instead of calling GL without a context.
  g_hGLContext = nullptr;
  _pPrimaryFrameBuffer = new _sSceneFrameBuffer;
  // A local record, because initialize may switch ulSample and bUseFBO off in the one it is given.
  // ulFSAASample itself therefore keeps the requested count.
  _sSceneFrameBufferDef::_sSceneFrameBufferParam param;
  param.ulWidth = _sSystem::ulWindowSizeX;
  param.ulHeight = _sSystem::ulWindowSizeY;
  param.ulSample = ulFSAASample;
  param.ulFormat = kTEXTUREFORMAT_RGBA8;
  param.ucDepthBits = 24;
  param.ucStencilBits = 8;
  // The window itself is the target, so a drawable is made and not a framebuffer object.
  param.bUseFBO = false;
  if (!_pPrimaryFrameBuffer->initialize(&param)) {
    // The pointer is nulled along with the delete, so terminateGraph finds nothing to release
    // after this failure.
    delete _pPrimaryFrameBuffer;
    _pPrimaryFrameBuffer = nullptr;
    _sSystem::ulFlags |= kGraphicsFailed;
    return;
  }
  // 4 to 7.
  zirn::g_glh_helper.init_extensions();
  // Has to precede anything that ends a frame, since executeEnd restores this rectangle.
  _resetViewport = {0, 0, static_cast<int32_t>(_sSystem::ulWindowSizeX), static_cast<int32_t>(_sSystem::ulWindowSizeY),
                    -1, -1};
  _sRender::initializeRenderStatus();
  clearFrameBuffer();
  // 8. The engine draws with GL shaders only.
  const zirn::glh_helper& gl = zirn::g_glh_helper;
  if (!gl.is_shader_objects || !gl.is_vertex_shader || !gl.is_fragment_shader) {
    // glGetString may return null, so both strings get a "?" below rather than passing null to %s.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::fprintf(stderr,
                 "[_sSystem] err: OpenGL %s (%s) has no GLSL shader objects with vertex and fragment shaders, which "
                 "the game draws with: it needs OpenGL 2.0 or those extensions; use a newer driver or Mesa "
                 "(LIBGL_ALWAYS_SOFTWARE=1 picks its llvmpipe)\n",
                 version != nullptr ? version : "?", renderer != nullptr ? renderer : "?");
    // The primary frame buffer and its context still exist here. terminateGraph goes by the
    // pointer and not by the flag, so it releases them after this failure too.
    _sSystem::ulFlags |= kGraphicsFailed;
    return;
  }
  // 9.
  if (ulFSAASample != 0 && gl.is_multisample_filter_hint) glHint(GL_MULTISAMPLE_FILTER_HINT_NV, qualityHint(ulFSAASampleQuality));
  // 10.
  choosePacing();
  // 11.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_PRIMITIVE_RESTART) != 0 && gl.is_primitive_restart &&
      gl.glPrimitiveRestartIndexNV != nullptr) {
    // Index 0xFFFF now ends a strip and starts the next one, so meshes with 16-bit indices can
    // address vertices 0 to 65534 only.
    glEnableClientState(GL_PRIMITIVE_RESTART_NV);
    gl.glPrimitiveRestartIndexNV(0xFFFF);
  }
  // 12.
  _sSystem::ulWaitFrameEndTime = _sSystem::getTimeHighPrec();
  // Raised last, after every step that can fail. waitFrame measures the first frame from the time
  // stored just above.
  _sSystem::ulFlags |= _sSystem::kFLAG_GRAPHICS_UP;
}

void _sScene::terminateGraph() {
  if (_pPrimaryFrameBuffer != nullptr) {
    // Destroys the window's GL context, so everything that still needs GL calls for its release,
    // such as databases and shaders, must be gone before this.
    _pPrimaryFrameBuffer->terminate();
    delete _pPrimaryFrameBuffer;
    _pPrimaryFrameBuffer = nullptr;
  }
  if ((_sSystem::ulFlags & _sSystem::kFLAG_FULL_SCREEN) != 0) sWinProc_ChangeNormalScreen();
  zirn::g_glh_helper.term_extensions();
  // The context the records described is gone; a new one starts with nothing bound.
  _sRender::bk_fb = 0;
  _sRender::bk_cubemap_faceno = 255;
  _sRender::bk_pFrameBuffer = nullptr;
  _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_GRAPHICS_UP);
}

void _sScene::setFSAASampleQuality(uint32_t quality) {
  // Stored even when the hint is unavailable. initializeGraph passes the stored value on at
  // start-up if multisampling is requested.
  ulFSAASampleQuality = static_cast<uint32_t>(quality);
  if (zirn::g_glh_helper.is_multisample_filter_hint) glHint(GL_MULTISAMPLE_FILTER_HINT_NV, qualityHint(ulFSAASampleQuality));
}

bool _sScene::createOcclusionQuery(unsigned int* id) {
  // A null entry point means the driver has no occlusion queries; the caller gets false and *id is
  // not written.
  if (id == nullptr || zirn::g_glh_helper.glGenQueries == nullptr) return false;
  *id = 0;
  zirn::g_glh_helper.glGenQueries(1, id);
  // Entered in the record of GL objects; destroyOcclusionQuery takes the name out again.
  zirn::gl_objects_made(zirn::gl_object::query, 1, id);
  return *id != 0;
}

void _sScene::destroyOcclusionQuery(unsigned int id) {
  if (zirn::g_glh_helper.glDeleteQueries == nullptr) return;
  zirn::g_glh_helper.glDeleteQueries(1, &id);
  zirn::gl_object_deleted(zirn::gl_object::query, id);
}

// GL allows one active query per target, so each start needs its end before another begins. That
// is also why endOcclusionQuery can ignore its ID.
void _sScene::startOcclusionQuery(unsigned int id) {
  if (zirn::g_glh_helper.glBeginQuery != nullptr) zirn::g_glh_helper.glBeginQuery(GL_SAMPLES_PASSED_ARB, id);
}

void _sScene::endOcclusionQuery(unsigned int) {
  if (zirn::g_glh_helper.glEndQuery != nullptr) zirn::g_glh_helper.glEndQuery(GL_SAMPLES_PASSED_ARB);
}

// Reading the result makes GL wait until the query has finished, which can stall the frame.
// Without query support the answer is 0, the same as for a fully hidden object.
uint32_t _sScene::getOcclusionResult(unsigned int id) {
  GLuint result = 0;
  if (zirn::g_glh_helper.glGetQueryObjectuiv != nullptr) {
    zirn::g_glh_helper.glGetQueryObjectuiv(id, GL_QUERY_RESULT_ARB, &result);
  }
  return result;
}

void _sScene::resetForTest() {
  initialize();
  _sLight::resetLightInfo();
  _pPrimaryFrameBuffer = nullptr;
  _resetViewport = {0, 0, 0, 0, -1, -1};
  setPreSceneCallBack(nullptr, nullptr);
  setPostSceneCallBack(nullptr, nullptr);
  ulFSAASample = 0;
  ulFSAASampleQuality = 0;
  bPacketOverflow = false;
  fZBufferNear = 0.0f;
  fZBufferFar = 1.0f;
  slDepthBiasBase = 128;
  fTextureLODBiasBase = 0.0f;
  _bIsUseFBO = true;
  zirn::g_bUseUserVideoSyncControl = false;
  // Null puts the system driver back and clears the record of refused calls, so one test's fake
  // driver does not pace the next test.
  setPacingDriver(nullptr);
}
