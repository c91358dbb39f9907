// The occlusion renderer: the shared occlusion map, the occlusionCuller shader, the unit cube
// and the depth-only drawing of the occluders of one view. The query object and the direct GL
// state calls are in opengl/OcclusionRender_gl.cpp.
#include "game/course/OcclusionRender.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/course/CullingCamera.h"
#include "game/renderer/ShaderUtility.h"
#include "kormelin/ArrayField.h"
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

// The bytes of one element of a vertex array, as the field of its streamed member records them.
uint64_t elementSizeOf(const _sSerial::_sVertexArray* array) {
  const kormelin::ClassObject* c = array->_pRTTI;
  if (!kormelin::ClassObject::isUsable(c)) return 0;
  const auto* field = kormelin::ArrayFieldAbstract::dynamicCast(c->getFieldByName("array"));
  if (field == nullptr || field->getPrimitiveSize() <= 0) return 0;
  return static_cast<uint64_t>(field->getPrimitiveSize());
}

// Widens the box by the positions of a geometry that is drawn as loadDisplayList lays it out:
// the position first in each record of its buffer, which holds its vertex array's bytes.
bool addPositions(const _sSerial::_sGeometry* g, _sSerial::_sVector3d* lo, _sSerial::_sVector3d* hi) {
  if (g->vertexBufferObjectID == 0) return true;  // drawn as nothing
  if (_sRender::pSetVertexElementCallbackProc != nullptr || g->vertexDeclaration != nullptr) return false;
  if ((g->vertexDesc & _sSerial::_sGeometry::kDESC_POSITION) == 0 || g->strideSize < 12) return false;
  _sSerial::_sVertexArray* array = g->vertexArray;
  const uint8_t* data = array != nullptr ? static_cast<const uint8_t*>(array->getBuffer()) : nullptr;
  if (data == nullptr || elementSizeOf(array) != g->strideSize) return false;
  const uint64_t count = array->getVertexNumber();
  if (uint64_t(g->vertexSize) != count * g->strideSize) return false;
  for (uint64_t i = 0; i < count; ++i) {
    float p[3];
    std::memcpy(p, data + i * g->strideSize, sizeof p);
    lo->x = std::min(lo->x, p[0]);
    lo->y = std::min(lo->y, p[1]);
    lo->z = std::min(lo->z, p[2]);
    hi->x = std::max(hi->x, p[0]);
    hi->y = std::max(hi->y, p[1]);
    hi->z = std::max(hi->z, p[2]);
  }
  return true;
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
  mapLocalBox.clear();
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

bool cOcclusionRender::localBox(const _sSerial::_sShapeHeader* header, _sSerial::_sVector3d* lo,
                                _sSerial::_sVector3d* hi) {
  if (header == nullptr) return false;
  auto it = mapLocalBox.find(header);
  if (it == mapLocalBox.end()) {
    LocalBox box;
    box.vLo = {FLT_MAX, FLT_MAX, FLT_MAX};
    box.vHi = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    box.bKnown = true;
    for (int32_t k = 0; k < header->getShapeNumber() && box.bKnown; ++k) {
      const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(k));
      if (shape == nullptr || shape->displayList == nullptr || shape->displayList->geometry == nullptr) continue;
      box.bKnown = addPositions(shape->displayList->geometry, &box.vLo, &box.vHi);
    }
    it = mapLocalBox.emplace(header, box).first;
  }
  *lo = it->second.vLo;
  *hi = it->second.vHi;
  return it->second.bKnown;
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
