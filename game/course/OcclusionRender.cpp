// The occlusion renderer: the shared occlusion map, the occlusionCuller shader, the unit cube
// and the depth-only drawing of the occluders of one view. The query object and the direct GL
// state calls are in opengl/OcclusionRender_gl.cpp.
#include "game/course/OcclusionRender.h"

#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/course/CullingCamera.h"
#include "game/renderer/ShaderUtility.h"
#include "kormelin/System.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;

cOcclusionRender::cSceneFrameBuffer cOcclusionRender::sfbOcclusionMap;
std::set<cOcclusionRender*>* cOcclusionRender::sfbOcclusionMapUsers = nullptr;

namespace {

constexpr CGprofile kDefaultProfile = static_cast<CGprofile>(0);

_sSerial::_sTexture* renderTexture(unsigned char format) {
  auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  _sScene::createRenderTexture(t, cOcclusionRender::kMAP_WIDTH, cOcclusionRender::kMAP_HEIGHT, format);
  return t;
}

void dropTexture(_sSerial::_sTexture*& t) {
  if (t == nullptr) return;
  _sScene::destroyRenderTexture(t);
  t->unlink();
  t = nullptr;
}

}  // namespace

cOcclusionRender::cSceneFrameBuffer::~cSceneFrameBuffer() { release(); }

void cOcclusionRender::cSceneFrameBuffer::create() {
  bCreated = true;
  pColorTexture = renderTexture(_sScene::kTEXTUREFORMAT_RGBA8);
  pDepthTexture = renderTexture(_sScene::kTEXTUREFORMAT_D24S8);
  Param param;
  param.ulWidth = kMAP_WIDTH;
  param.ulHeight = kMAP_HEIGHT;
  param.ulFormat = _sScene::kTEXTUREFORMAT_RGBA8;
  param.ucDepthBits = 8;
  param.ucStencilBits = 0;
  param.bUseFBO = true;
  param.pColorTexture = pColorTexture;
  param.pDepthTexture = pDepthTexture;
  initialize(&param);
}

void cOcclusionRender::cSceneFrameBuffer::release() {
  // Only a created map touches GL: at exit without users (and without a context) nothing does.
  if (!bCreated) return;
  if (!kormelin::System::isRunning()) {
    // A course still alive at the program's end (its sequence deleted without its exit) keeps
    // the map until the statics go, after the object system and the window's context: the
    // textures and the frame buffer went with them, so their handles are only forgotten.
    pColorTexture = nullptr;
    pDepthTexture = nullptr;
    setFrameBufferObject(0);
    bCreated = false;
    return;
  }
  dropTexture(pColorTexture);
  dropTexture(pDepthTexture);
  terminate();
  bCreated = false;
}

cOcclusionRender::cOccuQuery& cOcclusionRender::batchQuery(size_t i) {
  if (i == 0) return query;
  while (vMoreQuery.size() < i) vMoreQuery.push_back(std::make_unique<cOccuQuery>());
  return *vMoreQuery[i - 1];
}

cOcclusionRender::~cOcclusionRender() {
  if (pCubeDatabase != nullptr) {
    pCubeDatabase->destroy();
    pCubeDatabase = nullptr;
    pCubeShapeHeader = nullptr;
  }
  if (sfbOcclusionMapUsers != nullptr && sfbOcclusionMapUsers->erase(this) != 0 && sfbOcclusionMapUsers->empty()) {
    delete sfbOcclusionMapUsers;
    sfbOcclusionMapUsers = nullptr;
    sfbOcclusionMap.release();
  }
  vGeometry.clear();
  vOcculder.clear();
}

void cOcclusionRender::prepareMap() {
  if (sfbOcclusionMapUsers == nullptr) {
    sfbOcclusionMapUsers = new std::set<cOcclusionRender*>();
    sfbOcclusionMap.create();
  }
  sfbOcclusionMapUsers->insert(this);
}

void cOcclusionRender::prepareShader() {
  if (pShader != nullptr) return;
  pShader = cShaderUtility::createShader("occlusionCuller", "vd_P", "occlusionCuller_v",
                                         "./data/V5SHADER/occlusionCuller_v.fx", "occlusionCuller_p",
                                         "./data/V5SHADER/occlusionCuller_p.fx", kDefaultProfile, kDefaultProfile,
                                         false);
  _sVertexShader* vertex = pShader != nullptr ? pShader->getVertexShader() : nullptr;
  pConstTable = vertex != nullptr ? vertex->getShaderConstTable() : nullptr;
  if (pConstTable != nullptr) pConstTable->getParameter("g_mtxWorldViewProj", &paramWorldViewProj);
}

void cOcclusionRender::prepareCube() {
  if (pCubeDatabase != nullptr) return;
  pCubeDatabase = _sSerial::_sSceneDatabase::createFromFile("./data/RENDERER/cube.zfo", 0, 0);
  pCubeShapeHeader =
      pCubeDatabase != nullptr && pCubeDatabase->getShapeHeaderNumber() > 0 ? pCubeDatabase->getShapeHeader(0) : nullptr;
}

void cOcclusionRender::setWorld(const _sMatrix34& world) {
  if (pConstTable == nullptr) return;
  _sMatrix44 m;
  m.setMul(mtxViewProj, world);
  pConstTable->setMatrix44(&paramWorldViewProj, false, &m);
}

void cOcclusionRender::renderOcculder(const cCullingCamera* camera) {
  if (camera == nullptr) return;
  mtxViewProj.setMul(camera->mtxProjection, camera->mtxView);
  // Whatever drew before may have left GL and the GL layer's cache apart: the depth mask, the
  // depth test and culling are set on both here, so that the clear and the draws do what the
  // cache says.
  syncDepthState(true);
  _sRender::clear(false, true, false, _sSerial::_sColor8{0xFF000000u}, 1.0f, 0);
  for (const auto& occluder : vOcculder) {
    const _sSerial::_sShapeHeader* h = occluder.first;
    const _sMatrix34& w = occluder.second;
    if (h == nullptr) continue;
    // The sphere is placed by the translation alone.
    const _sSerial::_sVector4d sphere{h->BSphere.x + w.m[0][3], h->BSphere.y + w.m[1][3], h->BSphere.z + w.m[2][3],
                                      h->BSphere.w};
    if (!camera->isVisible(&sphere)) continue;
    setWorld(w);
    for (int32_t k = 0; k < h->getShapeNumber(); ++k) {
      const _sSerial::_sShape* shape = h->getShape(static_cast<unsigned long>(k));
      if (shape == nullptr || shape->displayList == nullptr) continue;
      const _sSerial::_sState* s = shape->state;
      if (s != nullptr) {
        const char* name = s->getName() != nullptr ? s->getName() : "";
        if (std::strncmp(name, "makersign_", 10) == 0) continue;
        if (s->fillType == 2) continue;
        if (s->fillType != 0 && !bAllFillType) continue;
      }
      _sRender::loadDisplayList(shape->displayList, nullptr);
    }
  }
}
