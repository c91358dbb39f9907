// cOcclusionRender: the drawing half of a visibility manager's build. It holds what one build
// draws and asks about (the occluders, the geometries to test, the occlusionCuller shader, the
// unit cube for box queries, the measuring cameras' near and far distances and one occlusion
// query object) and draws the occluders of one view depth-only. Every renderer draws into the
// one shared off-screen occlusion map, made by the first renderer that builds and released
// when the last of them goes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"

class _sModel;
class _sShader;
class cCullingCamera;
namespace _sSerial {
class _sSceneDatabase;
class _sShapeHeader;
class _sTexture;
}  // namespace _sSerial

class cOcclusionRender {
public:
  // One candidate of the table: a box, and the models drawn for its query (none: the box is
  // drawn as the unit cube scaled and moved onto it).
  struct Geometry {
    _sSerial::_sVector3d vCenter = {0, 0, 0};
    _sSerial::_sVector3d vSize = {0, 0, 0};
    std::vector<_sModel*> vpModel;
    uint32_t ulId = 0;  // the low 16 bits are its position in the list
    float fWeight = 1.0f;  // distance weight of the sort; not above 0 counts as 1
  };

  // One GL occlusion query object, made with the renderer and deleted with it. Its result is
  // read waiting for the card.
  class cOccuQuery {
  public:
    uint32_t ulQueryId = 0;
    // What the last result() read: the samples of the last query asked.
    mutable uint32_t ulLastSamples = 0;
    cOccuQuery();
    cOccuQuery(const cOccuQuery&) = delete;
    cOccuQuery& operator=(const cOccuQuery&) = delete;
    virtual ~cOccuQuery();
    void begin() const;
    void end() const;
    // The passed samples of the last query, waiting for them; 0 without a query object.
    uint32_t result() const;
  };

  // The occlusion map: a frame buffer that owns the colour and depth textures it draws into.
  class cSceneFrameBuffer : public _sSceneFrameBuffer {
  public:
    bool bCreated = false;
    _sSerial::_sTexture* pColorTexture = nullptr;
    _sSerial::_sTexture* pDepthTexture = nullptr;
    cSceneFrameBuffer() = default;
    virtual ~cSceneFrameBuffer();
    // Makes the 1280 × 768 textures and the frame buffer; sets bCreated.
    void create();
    // When created: the textures destroyed and released, the frame buffer terminated.
    void release();
  };

  static constexpr uint32_t kMAP_WIDTH = 1280;
  static constexpr uint32_t kMAP_HEIGHT = 768;

  _sShader* pShader = nullptr;
  _sShaderConstantTable* pConstTable = nullptr;
  _sShaderConstantTable::ShaderParam paramWorldViewProj = {-1, 0, 0, 0, _sShaderConstantTable::kNone};
  cOccuQuery query;
  // The queries of the batches in flight after the first (query): a batch's are all drawn before
  // any result is read, so that the card is waited for once a batch, not once a query.
  std::vector<std::unique_ptr<cOccuQuery>> vMoreQuery;
  std::vector<std::pair<_sSerial::_sShapeHeader*, _sSerial::_sMatrix34>> vOcculder;
  _sSerial::_sSceneDatabase* pCubeDatabase = nullptr;
  _sSerial::_sShapeHeader* pCubeShapeHeader = nullptr;
  _sSerial::_sMatrix44 mtxViewProj = {};
  float fNear = 0.001f;
  float fFar = 3000.0f;
  std::vector<Geometry> vGeometry;
  struct LocalBox {
    bool bKnown = false;
    _sSerial::_sVector3d vLo = {0, 0, 0};
    _sSerial::_sVector3d vHi = {0, 0, 0};
  };
  std::map<const _sSerial::_sShapeHeader*, LocalBox> mapLocalBox;
  bool bAllFillType = false;

  static cSceneFrameBuffer sfbOcclusionMap;
  static std::set<cOcclusionRender*>* sfbOcclusionMapUsers;

  cOcclusionRender() = default;
  cOcclusionRender(const cOcclusionRender&) = delete;
  cOcclusionRender& operator=(const cOcclusionRender&) = delete;
  virtual ~cOcclusionRender();

  // The build's set-up: the shared map made when it has no user and this renderer entered
  // among its users; the shader made once; the cube loaded.
  void prepareMap();
  void prepareShader();
  void prepareCube();
  // Clears depth and draws the occluders of the camera's view depth-only; sets mtxViewProj.
  void renderOcculder(const cCullingCamera* camera);
  // Depth test on (less or equal), culling off and the depth mask as asked, on GL and in the
  // GL layer's cached states alike.
  static void syncDepthState(bool writeDepth);
  // Hands what was drawn so far to the card without waiting for it, so that it works on that
  // while the CPU draws what follows.
  static void flush();
  // The i-th query of a view: query first, then those of vMoreQuery, made as they are needed.
  cOccuQuery& batchQuery(size_t i);
  // Sets g_mtxWorldViewProj to mtxViewProj × world.
  void setWorld(const _sSerial::_sMatrix34& world);
  // The box of every position the header's shapes draw from, in the header's own space, read
  // from their vertex arrays once and kept; false when some shape's positions cannot be read
  // that way (no position element, a layout of its own, an array that is not the buffer's).
  bool localBox(const _sSerial::_sShapeHeader* header, _sSerial::_sVector3d* lo, _sSerial::_sVector3d* hi);
};
