// The visibility build: the path sampled, the occluders gathered, and per loading poll up to
// 16 sample points measured from six views each with occlusion queries; at the end the sets are
// widened to the next point, sorted nearest first and written to the table file.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_screen_coord.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/zirn_shader_manager_base.h"
#include "game/course/CullingCamera.h"
#include "game/course/PathWall.h"
#include "game/course/VisibleManager.h"
#include "game/renderer/Renderer.h"
#include "game/util/PathUtil.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

namespace {

constexpr float kEyeHeight = 3.0f;
constexpr float kSideOffset = 1.5f;
constexpr float kViewAngle = 1.575f;
constexpr float kNearCameraFar = 1.0f;

// The measuring camera at the eye looking along the direction.
void aim(cCullingCamera* camera, const _sVector3d& eye, const _sVector3d& direction, float near, float far) {
  camera->vPosition = eye;
  camera->vInterest = {eye.x + direction.x, eye.y + direction.y, eye.z + direction.z};
  camera->vUp = {0.0f, 1.0f, 0.0f};
  camera->vDirection = direction;
  camera->setLookAt();
  cCullingCamera::sParam unlimited;
  _sCamera plain = *camera;
  plain.setPerspective(kViewAngle, 1.0f, near, far);
  camera->set(plain, unlimited);
}

// The box test of the build: outside when the farthest corner along one plane's normal is not
// in front of it.
bool boxInside(const cCullingCamera& camera, const _sVector3d& center, const _sVector3d& size) {
  for (int i = 0; i < 6; ++i) {
    const _sSerial::_sVector4d& n = camera.vFrustumPlane[i];
    const _sVector3d& s = camera.vSelector[i];
    const float kx = center.x + size.x * s.x, ky = center.y + size.y * s.y, kz = center.z + size.z * s.z;
    if (n.x * kx + n.y * ky + n.z * kz + n.w <= 0.0f) return false;
  }
  return true;
}

void drawHeader(const _sSerial::_sShapeHeader* header) {
  if (header == nullptr) return;
  for (int32_t k = 0; k < header->getShapeNumber(); ++k) {
    const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(k));
    if (shape != nullptr && shape->displayList != nullptr) _sRender::loadDisplayList(shape->displayList, nullptr);
  }
}

// Depth writes off, depth test on, culling off, no current model.
void queryState() {
  cOcclusionRender::syncDepthState(false);
  _sRender::setCurrentModel(nullptr);
}

// The unit cube's placement onto a box geometry.
_sMatrix34 boxWorld(const cOcclusionRender::Geometry& g) {
  _sMatrix34 world = _sMatrix34::unit;
  world.m[0][0] = g.vSize.x;
  world.m[1][1] = g.vSize.y;
  world.m[2][2] = g.vSize.z;
  world.m[0][3] = g.vCenter.x;
  world.m[1][3] = g.vCenter.y;
  world.m[2][3] = g.vCenter.z;
  return world;
}

const _sMatrix34& modelWorld(const _sModel* model) {
  return model->getWorldMatrix() != nullptr ? *model->getWorldMatrix() : _sMatrix34::unit;
}

// Draws what one query counts: the geometry's models, or the unit cube onto its box.
void drawQuery(cOcclusionRender& r, const cOcclusionRender::Geometry& g) {
  if (g.vpModel.empty()) {
    queryState();
    r.setWorld(boxWorld(g));
    drawHeader(r.pCubeShapeHeader);
    return;
  }
  for (_sModel* model : g.vpModel) {
    if (model == nullptr) continue;
    queryState();
    r.setWorld(modelWorld(model));
    drawHeader(model->getShapeHeader());
  }
}

// A pixel rectangle of the occlusion map, [x0, x1) × [y0, y1) from its lower left corner.
struct MapRect {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
};

// Widens the rectangle by every pixel that the header, placed by world, can cover in the view
// of r.mtxViewProj; false when that has no bound: positions that cannot be read, or a corner of
// their box at or behind the eye, whose picture reaches out to the edges of the view.
bool addRect(cOcclusionRender& r, const _sSerial::_sShapeHeader* header, const _sMatrix34& world, MapRect* rect) {
  _sVector3d lo, hi;
  if (!r.localBox(header, &lo, &hi)) return false;
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return true;  // nothing drawn
  _sSerial::_sMatrix44 m;
  m.setMul(r.mtxViewProj, world);
  constexpr float kW = static_cast<float>(cOcclusionRender::kMAP_WIDTH);
  constexpr float kH = static_cast<float>(cOcclusionRender::kMAP_HEIGHT);
  for (int c = 0; c < 8; ++c) {
    const _sVector3d corner{(c & 1) != 0 ? hi.x : lo.x, (c & 2) != 0 ? hi.y : lo.y, (c & 4) != 0 ? hi.z : lo.z};
    const _sSerial::_sVector4d p = m.transformPoint(corner);
    if (!(p.w > 1e-6f)) return false;
    // Window coordinates, held inside the map's neighbourhood before they become integers.
    const float x = std::clamp((p.x / p.w + 1.0f) * 0.5f * kW, -8.0f, kW + 8.0f);
    const float y = std::clamp((p.y / p.w + 1.0f) * 0.5f * kH, -8.0f, kH + 8.0f);
    if (!(x == x) || !(y == y)) return false;
    // Two pixels of margin for the rasteriser's own rounding of the projected corners.
    rect->x0 = std::min(rect->x0, static_cast<int32_t>(std::floor(x)) - 2);
    rect->y0 = std::min(rect->y0, static_cast<int32_t>(std::floor(y)) - 2);
    rect->x1 = std::max(rect->x1, static_cast<int32_t>(std::ceil(x)) + 2);
    rect->y1 = std::max(rect->y1, static_cast<int32_t>(std::ceil(y)) + 2);
  }
  return true;
}

// Confines the view's clear and draws to the pixels its queries can cover, when they have a
// bound smaller than the map: no query counts a pixel outside it, and inside it the depth the
// queries meet is the one a whole map's clear and draws would leave, so every count is the
// same. Most of a build is the rasteriser clearing the map and filling it with occluders; a
// view whose candidates lie in part of the map then costs that part. True when it confined.
bool confineToQueries(cOcclusionRender& r, const std::vector<const cOcclusionRender::Geometry*>& toQuery) {
  MapRect rect;
  for (const cOcclusionRender::Geometry* g : toQuery) {
    if (g->vpModel.empty()) {
      if (!addRect(r, r.pCubeShapeHeader, boxWorld(*g), &rect)) return false;
      continue;
    }
    for (const _sModel* model : g->vpModel) {
      if (model != nullptr && !addRect(r, model->getShapeHeader(), modelWorld(model), &rect)) return false;
    }
  }
  const int32_t w = static_cast<int32_t>(cOcclusionRender::kMAP_WIDTH);
  const int32_t h = static_cast<int32_t>(cOcclusionRender::kMAP_HEIGHT);
  const int32_t x0 = std::clamp(rect.x0, 0, w), x1 = std::clamp(rect.x1, 0, w);
  const int32_t y0 = std::clamp(rect.y0, 0, h), y1 = std::clamp(rect.y1, 0, h);
  if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return false;
  _sRender::setScissorNative(static_cast<uint32_t>(x0), static_cast<uint32_t>(y0),
                             static_cast<uint32_t>(std::max(x1 - x0, 0)), static_cast<uint32_t>(std::max(y1 - y0, 0)));
  _sRender::setEnableScissorTest(true);
  return true;
}

}  // namespace

void cVisibleManager::create(const std::vector<cOcclusionRender::Geometry>& geometries, cPathUtil* path,
                             const std::vector<cPathUtil*>& sidePaths, _sSerial::_sSceneDatabase* database0,
                             _sSerial::_sSceneDatabase* database1, uint32_t step, float near, float far,
                             bool allFillTypes) {
  vPoint = samplePath(path, step);
  const int32_t count = path != nullptr ? path->getCount() : 0;

  occlusionRender.prepareMap();
  occlusionRender.prepareShader();
  occlusionRender.prepareCube();
  occlusionRender.vGeometry = geometries;
  // Boxes kept from an earlier build may belong to headers gone since, whose addresses new ones
  // can take.
  occlusionRender.mapLocalBox.clear();
  occlusionRender.fNear = near;
  occlusionRender.fFar = far;
  occlusionRender.bAllFillType = allFillTypes;

  _sSerial::_sSceneDatabase* databases[2] = {database0, database1};
  for (int h = 0; h < 2; ++h) {
    cSceneDatabasePtr& holder = occluderDatabase[h];
    if (holder._pDatabase == nullptr) {
      holder._pDatabase = databases[h];
      if (databases[h] != nullptr) {
        holder.createClones(databases[h]);
        if (cRenderer* renderer = cRenderer::getInstance()) {
          const cRenderer::cUploadBatch batch;
          for (int32_t t = 0; t < databases[h]->texture._size; ++t) renderer->cacheTexture(databases[h]->texture[t]);
        }
      }
    }
    for (_sSerial::_sSkeleton* skeleton : holder._vpSkeleton) {
      for (int32_t b = 0; b < skeleton->getBoneNumber(); ++b) {
        const _sSerial::_sBone* bone = skeleton->getBone(b);
        if (bone == nullptr || bone->shapeHeader == nullptr) continue;
        occlusionRender.vOcculder.emplace_back(bone->shapeHeader, bone->mtxDefault.getInverse());
      }
    }
  }

  if (!sidePaths.empty()) {
    if (pPathWall == nullptr) {
      std::vector<_sVector3d> centre, side;
      for (int32_t i = 0; i < count; ++i) centre.push_back(path->getPoint(i));
      for (const cPathUtil* s : sidePaths) {
        if (s == nullptr) continue;
        for (int32_t i = 0; i < s->getCount(); ++i) side.push_back(s->getPoint(i));
      }
      pPathWall = new cPathWall();
      pPathWall->create(side, centre);
    }
    if (!pPathWall->vVertex.empty() && pPathWall->pShapeHeader != nullptr) {
      occlusionRender.vOcculder.emplace_back(pPathWall->pShapeHeader, _sMatrix34::unit);
    }
  }

  ulCreatedNum = 0;
  if (std::find(createReq.begin(), createReq.end(), this) == createReq.end()) createReq.push_back(this);
}

bool cVisibleManager::updated() {
  const uint32_t n = static_cast<uint32_t>(vPoint.size());
  if (ulCreatedNum == n) {
    _dequeue();  // a path too short to sample has nothing to build
    return true;
  }
  if (std::find(createReq.begin(), createReq.end(), this) == createReq.end()) return true;
  creating(ulCreatedNum);
  if (ulCreatedNum < n) return false;
  widenVisibleSets();
  for (uint32_t i = 0; i < n; ++i) createSortedIndexArray(occlusionRender.vGeometry, i);
  writeFile();  // a table that cannot be written is built again at the next start
  _dequeue();
  return false;
}

void cVisibleManager::creating(uint32_t& progress) {
  cOcclusionRender& r = occlusionRender;
  _sRender::setRenderTarget(&cOcclusionRender::sfbOcclusionMap, false, false);
  // Through the layer's viewport, whose copy the depth clear tests against the target.
  _sScreenCoord viewport;
  viewport.slWidth = static_cast<int32_t>(cOcclusionRender::kMAP_WIDTH);
  viewport.slHeight = static_cast<int32_t>(cOcclusionRender::kMAP_HEIGHT);
  viewport.slFrameWidth = viewport.slWidth;
  viewport.slFrameHeight = viewport.slHeight;
  _sRender::setViewport(&viewport);
  // Making a program binds it without the shader manager knowing, and programs are made between
  // polls: left to the manager's record of what is bound, the bind (and the enable) of the
  // occlusionCuller programs would be skipped, the queries drawn through a stranger program and
  // the transform loaded into the wrong one. The record is dropped so that both reach GL.
  _sShaderManager::clearShadowingShader();
  _sRender::bk_vertexProgram = false;
  _sRender::bk_fragmentProgram = false;
  if (r.pShader != nullptr && _sScene::pShaderManager != nullptr) _sScene::pShaderManager->loadShader(r.pShader);
  // The GL layer only calls GL on a change of its cached state, and what drew before may have
  // left GL elsewhere (a scissor box still on clips every query to it): each state is flipped
  // in the cache first, so that the setter reaches GL.
  _sRender::bk_isPunchThrough = true;
  _sRender::setEnablePunchThrough(false, _sRender::bk_ulThresholdNumber);
  _sRender::bk_isAlphaBlend = true;
  _sRender::setEnableAlphaBlend(false);
  _sRender::setColorMask(false, false, false, false);
  _sRender::bk_isEnableMultiSample = true;
  _sRender::setEnableMultiSample(false);
  _sRender::bk_isEnableScissorTest = true;
  _sRender::setEnableScissorTest(false);

  // Without the occlusionCuller programs (or their matrix) nothing would place a query's
  // geometry: it would be drawn through whatever transform the bound program last had and count
  // nothing or some fixed share of the map. Such a build cannot measure, so whatever lies in a
  // view counts as seen; a table too full only draws more, one too empty loses pieces.
  const bool measures = r.pConstTable != nullptr && r.paramWorldViewProj.index >= 0;
  const uint32_t n = static_cast<uint32_t>(vPoint.size());
  const uint32_t last = std::min(progress + kPOINTS_PER_UPDATE, n);
  // The poll's points still to measure, with their six views each.
  struct View {
    _sVector3d eye;
    _sVector3d along;
  };
  struct Point {
    std::set<uint16_t>* found;
    View views[kVIEWS_PER_POINT];
  };
  std::vector<Point> points;
  for (uint32_t a = progress; a < last; ++a, ++progress) {
    std::set<uint16_t>& found = mapVisible[a];
    if (!found.empty()) continue;  // measured by an earlier build
    const _sVector3d& p = vPoint[a];
    const _sVector3d& q = vPoint[(a + 1) % n];
    const _sVector3d e0{p.x, p.y + kEyeHeight, p.z};
    _sVector3d d{q.x - p.x, 0.0f, q.z - p.z};
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    d = length > 0.0f ? _sVector3d{d.x / length, 0.0f, d.z / length} : _sVector3d{0.0f, 0.0f, 1.0f};
    const _sVector3d s{d.z, 0.0f, -d.x};
    const _sVector3d e1{e0.x + kSideOffset * s.x, e0.y, e0.z + kSideOffset * s.z};
    const _sVector3d e2{e0.x - kSideOffset * s.x, e0.y, e0.z - kSideOffset * s.z};
    const _sVector3d back{-d.x, 0.0f, -d.z}, right{-s.x, 0.0f, -s.z};
    points.push_back({&found, {{e1, d}, {e2, d}, {e1, back}, {e2, back}, {e0, s}, {e0, right}}});
  }

  // Waiting for the card's answer is most of a build: the software rasteriser works a batch of
  // views through its threads while the CPU would otherwise sit idle on each result. A point's
  // views depend on each other (a view skips what the earlier ones found), points do not: so
  // the k-th view of a group of the poll's points is drawn and queried in one batch, and the
  // batch's results are read once, after the next batch (the other group's) has been drawn and
  // handed to the card: the card works on one group while the CPU draws the other, and a
  // point's next view is drawn only once its last view's results are in. Each query of the
  // batches in flight keeps its own object, and a query's depth buffer is its own view's,
  // since GL runs the clears, draws and queries in their order.
  struct Asked {
    std::set<uint16_t>* found;
    uint16_t id;
  };
  const size_t groups = sbSerialQueries ? 1 : std::min<size_t>(kQUERY_GROUPS, std::max<size_t>(points.size(), 1));
  std::vector<std::vector<Asked>> asked(groups);
  std::vector<const cOcclusionRender::Geometry*> toQuery;
  // The slot's query objects interleave with the other slots', so that the batches in flight
  // never share one.
  const auto queryOf = [&](size_t slot, size_t k) -> const cOcclusionRender::cOccuQuery& {
    return r.batchQuery(sbSerialQueries ? 0 : k * groups + slot);
  };
  // Draws and queries view v of the points of group g (every groups-th point from g).
  const auto draw = [&](uint32_t v, size_t g) {
    std::vector<Asked>& batch = asked[g];
    batch.clear();
    for (size_t p = g; p < points.size(); p += groups) {
      const Point& point = points[p];
      std::set<uint16_t>& found = *point.found;
      cCullingCamera camera;
      aim(&camera, point.views[v].eye, point.views[v].along, r.fNear, r.fFar);
      cCullingCamera nearCamera;
      cCullingCamera::sParam nearLimit;
      nearLimit.fFar = kNearCameraFar;
      nearCamera.set(camera, nearLimit);
      toQuery.clear();
      for (const cOcclusionRender::Geometry& geometry : r.vGeometry) {
        const uint16_t id = static_cast<uint16_t>(geometry.ulId & 0xFFFF);
        if (found.count(id) != 0) continue;
        if (!boxInside(camera, geometry.vCenter, geometry.vSize)) continue;
        if (geometry.vpModel.empty() && boxInside(nearCamera, geometry.vCenter, geometry.vSize)) {
          found.insert(id);  // reaches into the first unit in front of the eye
          continue;
        }
        if (!measures || (geometry.vpModel.empty() && r.pCubeShapeHeader == nullptr)) {
          found.insert(id);
          continue;
        }
        toQuery.push_back(&geometry);
      }
      // A view with nothing to ask draws nothing: its occluders would only cost a clear and a
      // pass over the map.
      if (toQuery.empty()) continue;
      // The one-at-a-time build stays the plain reference: the whole map, each query read alone.
      r.mtxViewProj.setMul(camera.mtxProjection, camera.mtxView);
      const bool confined = !sbSerialQueries && confineToQueries(r, toQuery);
      r.renderOcculder(&camera);
      for (const cOcclusionRender::Geometry* geometry : toQuery) {
        const cOcclusionRender::cOccuQuery& q = queryOf(g, batch.size());
        q.begin();
        drawQuery(r, *geometry);
        q.end();
        const uint16_t id = static_cast<uint16_t>(geometry->ulId & 0xFFFF);
        if (!sbSerialQueries) {
          batch.push_back({&found, id});
        } else if (q.result() != 0) {
          found.insert(id);
        }
      }
      if (confined) _sRender::setEnableScissorTest(false);
    }
  };
  const auto read = [&](size_t g) {
    const std::vector<Asked>& batch = asked[g];
    for (size_t k = 0; k < batch.size(); ++k) {
      if (queryOf(g, k).result() != 0) batch[k].found->insert(batch[k].id);
    }
  };
  // Batch i is view i / groups of group i % groups; it needs the results of batch i - groups,
  // which were read after batch i - 1 was drawn.
  const size_t batches = kVIEWS_PER_POINT * groups;
  for (size_t i = 0; i < batches; ++i) {
    draw(static_cast<uint32_t>(i / groups), i % groups);
    if (groups > 1) cOcclusionRender::flush();
    if (i + 1 >= groups) read((i + 1 - groups) % groups);
  }
  for (size_t i = batches + 1 - groups; i < batches; ++i) read(i % groups);
}
