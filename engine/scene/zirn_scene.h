// _sScene: the engine's drawing frame (static members only). It owns the process-wide tables
// through which the engine finds its scene managers and lights, brings the graphics up at
// start-up (window, primary frame buffer and with it the GL context, the driver record, the
// render status, vertical sync, primitive restart), draws a frame, paces it and swaps the
// buffers, takes everything down again at the end, and offers the services around drawing:
// render textures, occlusion queries, the multisample quality hint. It also holds the
// engine's enumerations, whose GL values _sRender's tables give. The GL back end of the class
// is engine/scene/opengl/zirn_scene_gl*.cpp; it installs _sScene as the engine system's scene
// seam.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/zirn_screen_coord.h"

class _sSceneManager;
class _sLight;
class _sSceneFrameBuffer;
class _sShaderManagerBase;
struct _sScenePacingDriver;

namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
class _sTextureImage;
}  // namespace _sSerial

class _sScene {
public:
  // Pixel formats of textures, by number. _sRender::convertFormat gives their GL internal
  // formats; value 27 has no name.
  enum TEXTURE_FORMAT : int32_t {
    kTEXTUREFORMAT_RGB565 = 0,
    kTEXTUREFORMAT_RGBA8 = 1,
    kTEXTUREFORMAT_RGBA4 = 2,
    kTEXTUREFORMAT_RGB5A1 = 3,
    kTEXTUREFORMAT_IA8 = 4,
    kTEXTUREFORMAT_I8 = 5,
    kTEXTUREFORMAT_DXT1 = 6,
    kTEXTUREFORMAT_DXT2 = 7,
    kTEXTUREFORMAT_DXT3 = 8,
    kTEXTUREFORMAT_DXT4 = 9,
    kTEXTUREFORMAT_DXT5 = 10,
    kTEXTUREFORMAT_CMPR = 11,
    kTEXTUREFORMAT_A8 = 12,
    kTEXTUREFORMAT_C8 = 13,
    kTEXTUREFORMAT_D16 = 14,
    kTEXTUREFORMAT_D32 = 15,
    kTEXTUREFORMAT_RGBX8 = 16,
    kTEXTUREFORMAT_C4 = 17,
    kTEXTUREFORMAT_R16F = 18,
    kTEXTUREFORMAT_G16R16F = 19,
    kTEXTUREFORMAT_A16B16G16R16F = 20,
    kTEXTUREFORMAT_R32F = 21,
    kTEXTUREFORMAT_G32R32F = 22,
    kTEXTUREFORMAT_A32B32G32R32F = 23,
    kTEXTUREFORMAT_D24X8 = 24,
    kTEXTUREFORMAT_D24S8 = 25,
    kTEXTUREFORMAT_G16R16 = 26,
  };
  static constexpr int32_t kTEXTUREFORMAT_COUNT = 28;

  // Cube-map faces in the order +X, -X, +Y, -Y, +Z, -Z; face n is rendered into
  // GL_TEXTURE_CUBE_MAP_POSITIVE_X + n.
  enum CUBEMAP_FACENO : int32_t {
    kCUBEMAP_FACENO_POSITIVE_X = 0,
    kCUBEMAP_FACENO_NEGATIVE_X = 1,
    kCUBEMAP_FACENO_POSITIVE_Y = 2,
    kCUBEMAP_FACENO_NEGATIVE_Y = 3,
    kCUBEMAP_FACENO_POSITIVE_Z = 4,
    kCUBEMAP_FACENO_NEGATIVE_Z = 5,
  };

  // The role of a texture in a material; the shader drivers choose its sampler by it (the
  // base texture is the colour map "s2ColorMap").
  enum TEXTURE_TYPE : int32_t {
    kTEXTURE_TYPE_DEFAULT = 0,
    kTEXTURE_TYPE_BASE = 1,
    kTEXTURE_TYPE_BUMP = 2,
    kTEXTURE_TYPE_NORMAL = 3,
    kTEXTURE_TYPE_ENVIRONMENT = 4,
    kTEXTURE_TYPE_SPECULAR = 5,
    kTEXTURE_TYPE_TEXTURE_LIGHTING = 6,
    kTEXTURE_TYPE_EX0 = 7,
    kTEXTURE_TYPE_EX1 = 8,
    kTEXTURE_TYPE_EX2 = 9,
    kTEXTURE_TYPE_EX3 = 10,
    kTEXTURE_TYPE_EX4 = 11,
    kTEXTURE_TYPE_EX5 = 12,
    kTEXTURE_TYPE_EX6 = 13,
    kTEXTURE_TYPE_EX7 = 14,
  };

  // Colour blend equations (_sRender::bope_list).
  enum BLEND_MODE : int32_t {
    kBLENDMODE_ADD = 0,
    kBLENDMODE_SUB = 1,
    kBLENDMODE_REVSUB = 2,
    kBLENDMODE_OPMIN = 3,
    kBLENDMODE_OPMAX = 4,
  };

  // Blend factors (_sRender::bfct_list).
  enum BLEND_FACTOR : int32_t {
    kBLENDFACTOR_ZERO = 0,
    kBLENDFACTOR_ONE = 1,
    kBLENDFACTOR_SRCCOLOR = 2,
    kBLENDFACTOR_INVSRCCOLOR = 3,
    kBLENDFACTOR_SRCALPHA = 4,
    kBLENDFACTOR_INVSRCALPHA = 5,
    kBLENDFACTOR_DSTCOLOR = 6,
    kBLENDFACTOR_INVDSTCOLOR = 7,
    kBLENDFACTOR_DSTALPHA = 8,
    kBLENDFACTOR_INVDSTALPHA = 9,
    kBLENDFACTOR_SRCALPHASAT = 10,
    kBLENDFACTOR_BLENDFACTOR = 11,
    kBLENDFACTOR_INVBLENDFACTOR = 12,
  };

  // Compare functions of the depth, stencil and alpha tests (_sRender::zcmp_list). Values 8
  // to 11 have no names and behave as 4 to 7 (the game passes 8 for an occlusion-query test).
  enum CMP_KIND : int32_t {
    kCMPKIND_NEVER = 0,
    kCMPKIND_ALWAYS = 1,
    kCMPKIND_EQUAL = 2,
    kCMPKIND_NOTEQUAL = 3,
    kCMPKIND_LESS = 4,
    kCMPKIND_LESSEQUAL = 5,
    kCMPKIND_GREATER = 6,
    kCMPKIND_GREATEREQUAL = 7,
  };

  // Face culling; front faces are the clockwise ones.
  enum CULL_MODE : int32_t {
    kCULLMODE_CW = 0,    // cull the front (clockwise) faces
    kCULLMODE_CCW = 1,   // cull the back (counter-clockwise) faces
    kCULLMODE_NONE = 2,  // no culling
  };

  // How a state's shapes are drawn.
  enum FILL_TYPE : int32_t {
    kFILL_OPAQUE = 0,       // no alpha test, no blending, depth writes
    kFILL_PUNCHTHROUGH = 1,  // alpha test with the state's reference, no blending, depth writes
    kFILL_TRANSPARENT = 2,  // blending, no alpha test, no depth writes
  };

  // 0: no depth test; any other value (the engine uses 1 and 2): depth test on.
  enum DEPTHBUFFER_KIND : int32_t {};

  // The attribute a tool's draw call is given with its scene manager; no value is read yet.
  enum SCENE_CALLBACK_ATTR : int32_t {};

  // Fog modes (_sRender::fog_list).
  enum FOG_KIND : int32_t {
    kFOGKIND_NONE = 0,
    kFOGKIND_LINEAR = 1,
    kFOGKIND_EXP = 2,
    kFOGKIND_EXP2 = 3,
  };

  // Stencil operations (_sRender::stencil_op_table).
  enum STENCIL_OP_MODE : int32_t {
    kSTENCILOPMODE_KEEP = 0,
    kSTENCILOPMODE_ZERO = 1,
    kSTENCILOPMODE_REPLACE = 2,
    kSTENCILOPMODE_INCRWRAP = 3,
    kSTENCILOPMODE_DECRWRAP = 4,
    kSTENCILOPMODE_INVERT = 5,
    kSTENCILOPMODE_INCR = 6,  // saturating
    kSTENCILOPMODE_DECR = 7,  // saturating
  };

  // Primitives (_sRender::g_PrimitiveTypeList).
  enum PRIMITIVE_TYPE : int32_t {
    kPRIMITIVETYPE_POINTS = 0,
    kPRIMITIVETYPE_LINES = 1,
    kPRIMITIVETYPE_LINESTRIP = 2,
    kPRIMITIVETYPE_TRIANGLES = 3,
    kPRIMITIVETYPE_TRIANGLESTRIP = 4,
    kPRIMITIVETYPE_TRIANGLEFAN = 5,
    kPRIMITIVETYPE_QUADS = 6,
    kPRIMITIVETYPE_LINELOOP = 7,
    kPRIMITIVETYPE_QUADSTRIP = 8,
  };

  // Texture minification, magnification and mip filters (_sRender::filter_table for the
  // magnification filter; NONE is a mip filter only: no mipmapping).
  enum TEXTURE_FILTER_MODE : int32_t {
    kTEXTUREFILTERMODE_POINT = 0,
    kTEXTUREFILTERMODE_LINEAR = 1,
    kTEXTUREFILTERMODE_ANISOTROPIC = 2,
    kTEXTUREFILTERMODE_NONE = 3,
  };

  static constexpr int32_t kSceneManagerCount = 48;
  static constexpr int32_t kLightCount = 256;
  static constexpr int32_t kSceneDatabaseCount = 512;

  // initializeGraph takes no parameters; the record keeps the call's shape.
  struct _sSceneInitParam {};
  // Memory statistics: this renderer keeps none, so all four counters read 0.
  struct _sMemoryInfo {
    uint32_t ulCounter[4] = {0, 0, 0, 0};
  };

  // Tables. The scene databases' table, their name map and the shader manager live here too
  // (the scene database's share of this class).
  static _sSceneManager* pSceneManagerList[kSceneManagerCount];
  static _sLight* pLightList[kLightCount];
  static _sSceneManager* pCurrentSceneManager;  // the manager being executed; null outside execute
  // The loaded scene databases by ID (slot 0 is never handed out) and by name (the database
  // registered last under it; std::string orders by unsigned bytes, shorter first). Neither
  // holds a reference. The map exists from initialize to terminate.
  static _sSerial::_sSceneDatabase* pSceneDatabaseList[kSceneDatabaseCount];
  static std::map<std::string, _sSerial::_sSceneDatabase*>* pMapSceneDatabase;
  // From initializeShader to terminateShader; null where the GL has no programmable shading.
  static _sShaderManagerBase* pShaderManager;

  // The window's render target, from initializeGraph to terminateGraph.
  static _sSceneFrameBuffer* _pPrimaryFrameBuffer;
  // The whole window as a viewport; restored after every frame.
  static _sScreenCoord _resetViewport;

  static void (*pPreSceneCallbackProc)(void*);
  static void* pPreSceneCallbackData;
  static void (*pPostSceneCallbackProc)(void*);
  static void* pPostSceneCallbackData;

  // Multisample count of the primary frame buffer (0 none; set before initializeGraph) and the
  // filter quality: 0 fastest, 1 nicest, anything else no preference.
  static uint32_t ulFSAASample;
  static uint32_t ulFSAASampleQuality;
  // A packet was refused because a manager's list was full; cleared by every execute.
  static bool bPacketOverflow;
  static float fZBufferNear;
  static float fZBufferFar;  // the depth buffers are cleared to it
  static int32_t slDepthBiasBase;  // depth-bias units per sort group of render attributes
  static float fTextureLODBiasBase;  // added to every texture's own level-of-detail bias
  static bool _bIsUseFBO;  // render targets may be framebuffer objects

  // Tables and frame. initialize clears the tables and makes the name map; terminate lets go
  // of every loaded database (down to the two references of a load, then kill) and of the map.
  static void initialize();
  // The shared packet pool's write position back to its first packet.
  static void initializePacket();
  // Stores the database in slot id, unchecked, no reference change.
  static void setSceneDatabase(unsigned long id, _sSerial::_sSceneDatabase* database) {
    pSceneDatabaseList[id] = database;
  }
  static void setPreSceneCallBack(void (*proc)(void*), void* data);
  static void setPostSceneCallBack(void (*proc)(void*), void* data);
  static void execute();
  static void executeStart() {}
  // The window as render target again, and the whole window as viewport.
  static void executeEnd();
  static void beginGraph() {}
  static void endGraph() {}
  // Counts the frame, paces it and swaps the buffers; nothing before the graphics are up.
  static void waitFrame();
  static _sMemoryInfo getMemoryInfo() { return _sMemoryInfo(); }

  // Graphics. initializeGraph sets flag 0x100 of _sSystem::ulFlags when the graphics are up,
  // 0x2 | 0x4 | 0x8 when they cannot be (no window, no GL context, no shader support).
  static void initializeGraph(_sSceneInitParam* param);
  static void initializeShader();
  static void terminate();
  static void terminateShader();
  static void terminateGraph();
  static void setIsUseFBO(bool use) { _bIsUseFBO = use; }
  static void setFSAASampleQuality(uint32_t quality);
  static uint32_t getFSAASampleQuality() { return ulFSAASampleQuality; }

  // Steps of initializeGraph, offered alone for the tests: the start-up clear of the frame
  // buffer (issued twice), and the choice of vertical sync.
  static void clearFrameBuffer();
  static void choosePacing();
  // Where pacing and the swap go; null: the driver record's GLX calls, the window and the
  // monotonic clock. Tests drive pacing with a fake.
  static void setPacingDriver(const _sScenePacingDriver* driver);

  // Occlusion queries.
  static bool createOcclusionQuery(unsigned int* id);
  static void destroyOcclusionQuery(unsigned int id);
  static void startOcclusionQuery(unsigned int id);
  static void endOcclusionQuery(unsigned int id);
  // Waits for the result.
  static uint32_t getOcclusionResult(unsigned int id);

  // Textures.
  static void createTexture(_sSerial::_sTexture* texture, unsigned short width, unsigned short height,
                            unsigned char format);
  static void createRenderTexture(_sSerial::_sTexture* texture, unsigned short width, unsigned short height,
                                  unsigned char format);
  static void createRenderCubeTextureWithMipMap(_sSerial::_sTexture* texture, unsigned short size,
                                                unsigned char format, uint32_t mipLevels, bool unused);
  static bool createTextureFromFile(const char* path, _sSerial::_sTexture** texture,
                                    _sSerial::_sTextureImage** image);
  static bool createTextureFromMemory(void* data, uint32_t size, _sSerial::_sTexture** texture,
                                      _sSerial::_sTextureImage** image);
  static void destroyTexture(_sSerial::_sTexture* texture);
  static void destroyRenderTexture(_sSerial::_sTexture* texture);

  // Direct rendering: 2D drawing outside the managers' own packets (callbacks, render
  // passes). initializeDirectRender puts the GL state into it, terminateDirectRender back into
  // the engine's 3D state of the phase that runs.
  static void initializeDirectRender();
  static void terminateDirectRender();

  // Back to the state before any start-up (tests between cases); the graphics must be down.
  static void resetForTest();
};

// The pacing step of waitFrame alone: swap interval, video sync or the timer.
void waitMain();

namespace zirn {
// The engine paces itself by the video sync (set by initializeGraph when the driver's sync to
// the vertical blank is not asked for with __GL_SYNC_TO_VBLANK).
extern bool g_bUseUserVideoSyncControl;
}  // namespace zirn
