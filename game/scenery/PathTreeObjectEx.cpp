// The roadside trees' set-up: templates from the tree database, trees from the tree paths, the
// billboard batches and the visibility tables, one unit of work per poll.
#include "game/scenery/PathTreeObjectEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/util/PathUtil.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

namespace {

// Serves both as the culling camera's far distance and as the starting value of the min/max
// searches, where the first point or vertex replaces it.
constexpr float kLimit = cCullingCamera::kUNLIMITED_FAR;

void widen(const _sVector3d& p, _sVector3d* lo, _sVector3d* hi) {
  *lo = {std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z)};
  *hi = {std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z)};
}

float columnLength(const _sMatrix34& m, int c) {
  return std::sqrt(m.m[0][c] * m.m[0][c] + m.m[1][c] * m.m[1][c] + m.m[2][c] * m.m[2][c]);
}

// The texture rectangle of one shape, one texel cut from every side; false when the shape is
// no 24-byte candidate or visits no vertex.
bool shapeRect(const _sSerial::_sShape* shape, bool alphaTestedOnly, ShapeAttr* out) {
  if (shape == nullptr || shape->state == nullptr || shape->displayList == nullptr) return false;
  const _sSerial::_sState* state = shape->state;
  if (alphaTestedOnly && state->fillType != 1) return false;
  const _sSerial::_sDisplayList* list = shape->displayList;
  const _sSerial::_sGeometry* geometry = list->geometry;
  if (geometry == nullptr || geometry->strideSize != cQuards::kSTRIDE) return false;
  // Only a position-colour-uv array is read as such: its elements are the 24-byte vertices.
  auto* array = dynamic_cast<_sSerial::_sVertexArrayPCT*>(geometry->vertexArray);
  if (array == nullptr) return false;
  const auto* v = static_cast<const _sSerial::_sVertexPCT*>(array->getBuffer());
  // The smaller of the two counts bounds the reads, in case geometry and array disagree.
  const uint64_t count = std::min<uint64_t>(geometry->vertexNumber, array->getVertexNumber());
  if (v == nullptr || count == 0) return false;
  // Without a texture, or with a zero-sized one, the size counts as 1, which keeps the divisions
  // by w and h defined.
  float w = 1.0f, h = 1.0f;
  if (state->texture._size > 0 && state->texture[0] != nullptr) {
    w = std::max<float>(1.0f, state->texture[0]->width);
    h = std::max<float>(1.0f, state->texture[0]->height);
  }
  ShapeAttr r;
  r.fLeftU = r.fTopV = kLimit;
  r.fRightU = r.fBottomV = -kLimit;
  bool visited = false;
  for (int32_t p = 0; p < list->primitiveList._size; ++p) {
    const _sSerial::_sPrimitiveList* run = list->primitiveList[p];
    if (run == nullptr) continue;
    // endNumber is inclusive. The second test cuts off a run that reaches past the array.
    for (uint64_t i = run->startNumber; i <= run->endNumber && i < count; ++i) {
      const float u = v[i].uv0.x, t = v[i].uv0.y;
      // The inset is one texel: with a 64-texel width, u from 0 to 1 becomes 0.015625 to 0.984375.
      // A rectangle narrower than two texels ends up with its right edge left of its left edge and
      // so lowers the score in searchTextureRect.
      r.fLeftU = std::min(r.fLeftU, u + 1.0f / w);
      r.fRightU = std::max(r.fRightU, u - 1.0f / w);
      r.fTopV = std::min(r.fTopV, t + 1.0f / h);
      r.fBottomV = std::max(r.fBottomV, t - 1.0f / h);
      // The colour of the last vertex visited is the one that stays.
      r.ulColor = v[i].color;
      visited = true;
    }
  }
  if (!visited) return false;
  r.pState = state;
  *out = r;
  return true;
}

}  // namespace

cPathTreeObjectEx::cPathTreeObjectEx(cRenderer::SCENE_MANAGER_ID id) : cPathObject(id) {}

// This body runs before the base's members are destroyed, so the cloned states are still there to
// be unregistered.
cPathTreeObjectEx::~cPathTreeObjectEx() { removeFromDebugger(); }

// takeDatabase comes first because the shader, the sort group and the model requests all work on
// its clones. Models and trees are only queued here; createPolling builds them.
void cPathTreeObjectEx::initialize(_sSerial::_sSceneDatabase* database, const std::vector<cPathUtil*>& paths,
                                   const tShaderOptions* shaderMap, int32_t sortGroup) {
  takeDatabase(database);
  sceneDatabase.setShader(shaderMap, "bgV");
  setSortGroup(sortGroup);
  request_initializeModelData(std::vector<_sSerial::_sSkeleton*>(sceneDatabase._vpSkeleton));
  request_initializePathData(paths);
  if (pSceneManager != nullptr && pSceneManager->getAttachedCamera() != nullptr) {
    cCullingCamera::sParam param;
    param.fFar = kLimit;
    cullingCamera.set(*pSceneManager->getAttachedCamera(), param);
  }
  addToDebugger("cPathTreeObjectEx");
  vShaker.clear();
  for (uint32_t i = 0; i < kSHAKERS; ++i) {
    sShaker s;
    // Amplitudes fall between 0.18 and 0.20 and speeds between 0.012 and 0.032. The phases start
    // evenly spaced, 2π/20 ≈ 0.314 apart.
    const int r1 = std::rand();
    const int r2 = std::rand();
    s.fAmplitude = static_cast<float>(r1 & 0xFFFF) / 65535.0f * 0.02f + 0.18f;
    s.fPhase = static_cast<float>(i) * (kTWO_PI / static_cast<float>(kSHAKERS));
    s.fSpeed = static_cast<float>(r2 & 0xFFFF) / 65535.0f * 0.02f + 0.012f;
    vShaker.push_back(s);
  }
  // Shuffles the phases. j is drawn from i + 1 to 19, never i itself, so no shaker keeps the phase
  // it started with. The last i is 18, where the modulus is 1 and j is 19; the modulus can't reach
  // zero.
  for (uint32_t i = 0; i + 1 < kSHAKERS; ++i) {
    const uint32_t j = i + 1 + static_cast<uint32_t>(std::rand()) % (kSHAKERS - 1 - i);
    std::swap(vShaker[i].fPhase, vShaker[j].fPhase);
  }
}

void cPathTreeObjectEx::initializeVisibleManager(const char* baseName, const char* checkName, const char* infix,
                                                 cPathUtil* path, const std::vector<cPathUtil*>* sidePaths,
                                                 _sSerial::_sSceneDatabase* database0,
                                                 _sSerial::_sSceneDatabase* database1, bool rebuild) {
  const std::vector<cPathUtil*> none;
  // The two requests differ only in their side paths: the first, for ".tbl", gets an empty list,
  // the second, for ".wall.tbl", the caller's.
  VisibleArgs args{cVisibleManager::sArgs(baseName, checkName, infix, path, &none, database0, database1, rebuild),
                   cVisibleManager::sArgs(baseName, checkName, infix, path, sidePaths != nullptr ? sidePaths : &none,
                                          database0, database1, rebuild)};
  queueVisible.push_back(std::move(args));
}

// The stages depend on each other: trees copy the templates, the batches count the trees'
// billboards, and the tables need the trees' boxes. A call that did work returns false even if it
// was the last piece: 2 skeletons, 5 trees and 1 request take 2 + 5 + 1 + 1 = 9 such calls before
// the tables are first asked.
bool cPathTreeObjectEx::createPolling() {
  if (!queueModel.empty()) {
    initializeModelData(queueModel.front());
    queueModel.pop_front();
    return false;
  }
  if (!queuePath.empty()) {
    initializePathData(queuePath.front());
    queuePath.pop_front();
    return false;
  }
  if (!bPostDone) {
    bPostDone = true;
    initializePost();
    return false;
  }
  if (!queueVisible.empty()) {
    // The request is passed by reference into the queue, so it may be popped only after the call.
    initializeVisibleManager(queueVisible.front());
    queueVisible.pop_front();
    return false;
  }
  if (visibleManager.updated() && wallVisibleManager.updated()) bCreated = true;
  return bCreated;
}

void cPathTreeObjectEx::request_initializeModelData(const std::vector<_sSerial::_sSkeleton*>& skeletons) {
  // Only the number of skeletons matters; initializeModelData finds each one again in
  // sceneDatabase by its index.
  for (size_t i = 0; i < skeletons.size(); ++i) queueModel.push_back(static_cast<unsigned int>(i));
}

// Joins the vertices of the paths into one list, in path order. vTree gets the same length, so one
// index names both a tree and its vertex: after a path of 3 vertices, the next path's trees start
// at 3.
void cPathTreeObjectEx::request_initializePathData(const std::vector<cPathUtil*>& paths) {
  std::vector<PATH_VERTEX> vertices;
  for (const cPathUtil* path : paths) {
    if (path == nullptr) continue;
    for (int32_t i = 0; i < path->getCount(); ++i) vertices.push_back(path->getVertex(i));
  }
  vPathVertex = std::move(vertices);
  vTree.resize(vPathVertex.size());
  for (size_t i = 0; i < vTree.size(); ++i) queuePath.push_back(static_cast<unsigned int>(i));
}

void cPathTreeObjectEx::initializeModelData(unsigned int index) {
  const std::vector<_sSerial::_sSkeleton*>& skeletons = sceneDatabase._vpSkeleton;
  if (skeletons.empty()) return;
  const _sSerial::_sSkeleton* skeleton = skeletons[index % skeletons.size()];
  for (int32_t b = 0; skeleton != nullptr && b < skeleton->getBoneNumber(); ++b) {
    const _sSerial::_sBone* bone = skeleton->getBone(b);
    if (bone == nullptr || bone->shapeHeader == nullptr) continue;
    uint32_t level = 0, type = 0;
    // A bone named "b07" goes to level 1 of type 7; a bone whose name doesn't parse is left out.
    if (!nameLevelOf(bone->getName(), &level) || !nameCodeOf(bone->getName(), &type)) continue;
    cStandardModel model;
    model.initialize(bone->shapeHeader);
    // In a template this matrix places the bone within the tree; initializePathData turns it into
    // a world matrix in each tree's copy.
    model.mtxOwnWorld = cCourseObjectEx::placementOf(bone->mtxDefault);
    // The map entry is created on first use. Bones sharing type and level add up, also across
    // skeletons, so one level can consist of several models.
    mapTemplate[type].models.models[level].push_back(model);
  }
}

sCenterSizeBox cPathTreeObjectEx::levelZeroBox(const TreeObjectData& tree) {
  _sVector3d lo{kLimit, kLimit, kLimit}, hi{-kLimit, -kLimit, -kLimit};
  const _sVector3d* factor = cCullingCamera::cornerFactor();
  for (const cStandardModel& m : tree.models.models[0]) {
    const _sSerial::_sShapeHeader* h = m.getShapeHeader();
    if (h == nullptr) continue;
    for (int k = 0; k < 8; ++k) {
      // The corners are transformed one by one because a turned box needs new axis-aligned limits;
      // moving its centre and size alone would not give them.
      const _sVector3d corner{h->BBoxCenter.x + h->BBoxSize.x * factor[k].x,
                              h->BBoxCenter.y + h->BBoxSize.y * factor[k].y,
                              h->BBoxCenter.z + h->BBoxSize.z * factor[k].z};
      widen(m.mtxOwnWorld.transformPoint(corner), &lo, &hi);
    }
  }
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f},
          {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}};
}

void cPathTreeObjectEx::initializePathData(unsigned int index) {
  if (vTree.empty() || vPathVertex.size() < vTree.size()) return;
  const size_t n = index % vTree.size();
  const PATH_VERTEX& v = vPathVertex[n];
  TreeObjectData& tree = vTree[n];
  // Set before the template lookup, so a tree of unknown type still carries its parameter. It has
  // no models, though, and is passed over when billboards are counted.
  tree.fParam = v.v;
  const cPathModelAttr attr(v);
  const auto found = mapTemplate.find(attr.ulModelId);
  if (found == mapTemplate.end()) return;
  // A copy, so the multiplication below changes this tree alone and the template stays usable for
  // the next one.
  tree.models = found->second.models;
  for (std::vector<cStandardModel>& level : tree.models.models) {
    for (cStandardModel& m : level) {
      // Copied out first, as the matrix is both an operand and the target of the product.
      const _sMatrix34 local = m.mtxOwnWorld;
      m.mtxOwnWorld.setMul(attr.mtx, local);
    }
  }
  tree.sphere = {0, 0, 0, 0};
  for (const cStandardModel& m : tree.models.models[0]) {
    const _sSerial::_sShapeHeader* h = m.getShapeHeader();
    if (h == nullptr) continue;
    // The length of column 0 stands for the scale of the whole matrix. The spheres are not merged:
    // of radii 2 and 5 the tree takes the 5, with that model's centre.
    const float r = columnLength(m.mtxOwnWorld, 0) * h->BSphere.w;
    if (r > tree.sphere.w) {
      const _sVector3d c = m.mtxOwnWorld.transformPoint({h->BSphere.x, h->BSphere.y, h->BSphere.z});
      tree.sphere = {c.x, c.y, c.z, r};
    }
  }
  const sCenterSizeBox box = levelZeroBox(tree);
  tree.vBoxCenter = box.vCenter;
  tree.vBoxSize = box.vSize;
}

void cPathTreeObjectEx::searchTextureRect(const _sSerial::_sShapeHeader* header, ShapeAttr* attr) {
  if (header == nullptr) return;
  // The second pass, over shapes of any fill type, runs only if the first one found no state.
  for (bool alphaTestedOnly : {true, false}) {
    float best = 0.0f;
    for (int32_t k = 0; k < header->getShapeNumber(); ++k) {
      ShapeAttr found;
      if (!shapeRect(header->shape[k], alphaTestedOnly, &found)) continue;
      const float w = found.pState->texture._size > 0 && found.pState->texture[0] != nullptr
                          ? std::max<float>(1.0f, found.pState->texture[0]->width)
                          : 1.0f;
      const float h = found.pState->texture._size > 0 && found.pState->texture[0] != nullptr
                          ? std::max<float>(1.0f, found.pState->texture[0]->height)
                          : 1.0f;
      // Width plus height in texels: a full 64 × 128 texture scores 62 + 126 = 188 after the
      // inset. Only a score above the best so far wins, so ties go to the earlier shape and a
      // rectangle scoring zero or less is never taken.
      const float score = (found.fRightU - found.fLeftU) * w + (found.fBottomV - found.fTopV) * h;
      if (score > best) {
        // Copied field by field because attr already holds the caller's ulCount, which assigning
        // the whole struct would overwrite.
        best = score;
        attr->pState = found.pState;
        attr->ulColor = found.ulColor;
        attr->fLeftU = found.fLeftU;
        attr->fTopV = found.fTopV;
        attr->fRightU = found.fRightU;
        attr->fBottomV = found.fBottomV;
      }
    }
    if (attr->pState != nullptr || header->getShapeNumber() == 0) return;
  }
}

void cPathTreeObjectEx::initializePost() {
  std::map<const _sSerial::_sShapeHeader*, uint32_t> counted;
  for (const TreeObjectData& tree : vTree) {
    // Level 2 is the billboard. Only its first model is counted, so a tree adds one to a single
    // header.
    const std::vector<cStandardModel>& billboard = tree.models.models[2];
    if (billboard.empty() || billboard.front().getShapeHeader() == nullptr) continue;
    ++counted[billboard.front().getShapeHeader()];
  }
  for (cQuardsPack& pack : quardsPack) {
    for (const auto& entry : counted) {
      // Headers and states already in the pack are skipped, so a repeated call doesn't allocate a
      // second batch for them.
      if (pack.mapShapeAttr.count(entry.first) != 0) continue;
      ShapeAttr attr;
      attr.ulCount = entry.second;
      searchTextureRect(entry.first, &attr);
      pack.mapShapeAttr.emplace(entry.first, attr);
    }
    std::map<const _sSerial::_sState*, uint32_t> perState;
    // Headers that share a render state share a batch, sized for their sum: 10 and 15 trees give
    // 25 quads, while a lone 5 is raised to 16.
    for (const auto& entry : pack.mapShapeAttr) perState[entry.second.pState] += entry.second.ulCount;
    // Any header would do here, since setSortGroup wrote the same value to the headers the
    // templates are built from.
    const unsigned short sortGroup = pack.mapShapeAttr.empty() ? 0 : pack.mapShapeAttr.rbegin()->first->sortGroup;
    for (const auto& entry : perState) {
      if (pack.mapQuards.count(entry.first) != 0) continue;
      pack.mapQuards[entry.first] = new cQuards(entry.first, std::max(entry.second, kMIN_QUADS), sortGroup);
    }
  }
  // Starts the sway clock now, so the first tick doesn't measure from zero.
  ulLastTickTime = _sSystem::getFrameTime();
}

void cPathTreeObjectEx::initializeVisibleManager(const VisibleArgs& args) {
  std::vector<cOcclusionRender::Geometry> entries;
  entries.reserve(vTree.size());
  // Trees without models get an entry too, which keeps ulId equal to the index in vTree.
  for (size_t i = 0; i < vTree.size(); ++i) {
    const sCenterSizeBox box = levelZeroBox(vTree[i]);
    cOcclusionRender::Geometry g;
    g.vCenter = box.vCenter;
    g.vSize = box.vSize;
    g.ulId = static_cast<uint32_t>(i);
    g.fWeight = vTree[i].fParam;
    entries.push_back(g);
  }
  // This call has to come first: the next one moves entries away.
  visibleManager.initialize(args.first, entries, ".tbl", 6, 0.001f, 3000.0f, true, false);
  wallVisibleManager.initialize(args.second, wallEntries(std::move(entries)), ".wall.tbl", 6, 0.001f, 3000.0f, true,
                                false);
}

std::vector<cOcclusionRender::Geometry> cPathTreeObjectEx::wallEntries(std::vector<cOcclusionRender::Geometry> entries) {
  for (cOcclusionRender::Geometry& g : entries) {
    // A skipped box stays in the list unchanged, so both tables receive the same ids in the same
    // order.
    if (g.vSize.x < 0.0f || g.vSize.y < 0.0f || g.vSize.z < 0.0f) continue;
    // The centre stays put, so a size of 4 becomes 8 and the box reaches 4 instead of 2 to each
    // side.
    g.vSize = {g.vSize.x * 2.0f, g.vSize.y * 2.0f, g.vSize.z * 2.0f};
  }
  return entries;
}
