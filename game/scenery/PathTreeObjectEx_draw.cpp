// The roadside trees' sway and drawing: detail levels from the visibility tables, billboards
// into the quad batches of the draw's pack.
#include "game/scenery/PathTreeObjectEx.h"

#include <algorithm>
#include <cmath>

#include "engine/database/zirn_shapde_header.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"

using _sSerial::_sVector3d;

// Moves the roadside trees' sway on with the frame clock and queues the trees for rendering.
// Ticking updates a shared set of shakers, and drawing later reads their offsets as texture
// shifts, so trees share a shaker by index. Drawing takes the next of four billboard packs, resets
// its batches for the view, sorts the visible trees into high, middle or billboard detail, and
// then submits the batches. That order matters because quads merely collect between reset and
// submit. The culling camera is kept between draws and refreshed only on request.
void cPathTreeObjectEx::tick() { tick(_sSystem::getFrameTime()); }

void cPathTreeObjectEx::tick(uint32_t now) {
  // Unsigned 32-bit on purpose: the frame clock wraps.
  const uint32_t elapsed = now >= ulLastTickTime ? now - ulLastTickTime : now + (0xFFFFFFFFu - ulLastTickTime);
  // After a longer gap no shaker moves, but the time is still stored below, so the sway resumes
  // where it stopped instead of jumping.
  if (elapsed <= kMAX_SWAY_GAP_MS) {
    const float frames = static_cast<float>(elapsed) / kFRAME_MS;
    for (sShaker& s : vShaker) {
      s.fPhase += frames * s.fSpeed;
      // One correction is enough while a step stays under a full turn: a phase of 6.4 becomes
      // about 0.117.
      if (s.fPhase > kTWO_PI) s.fPhase -= kTWO_PI;
      if (s.fPhase < 0.0f) s.fPhase += kTWO_PI;
      s.fOffsetX = std::cos(s.fPhase) * s.fAmplitude;
      s.fOffsetZ = std::sin(s.fPhase) * s.fAmplitude;
    }
  }
  ulLastTickTime = now;
}

const cPathTreeObjectEx::sShaker* cPathTreeObjectEx::getShaker(unsigned long n) const {
  if (vShaker.empty()) return nullptr;
  // With 8 shakers, trees 3 and 11 sway alike. The empty check above also prevents a modulo by
  // zero.
  return &vShaker[n % vShaker.size()];
}

// A bias of 800 gives 1600; from 1000 upward the distance stays at 2000.
float cPathTreeObjectEx::farDistance() const { return fLODBias[2] > 1000.0f ? 2000.0f : fLODBias[2] * 2.0f; }

bool cPathTreeObjectEx::inView(const cCullingCamera& view, const TreeObjectData& tree) const {
  // The box test runs only for trees that pass the sphere test.
  return view._sCamera::isVisible(&tree.sphere) && view.isVisible(tree.vBoxCenter, tree.vBoxSize);
}

void cPathTreeObjectEx::drawSwaying(uint32_t treeIndex, uint32_t level) {
  const sShaker* shaker = getShaker(treeIndex);
  // Without shakers a zero offset is still written, so the models do not keep one set earlier.
  const _sSerial::_sVector2d offset{shaker != nullptr ? shaker->fOffsetX : 0.0f,
                                    shaker != nullptr ? shaker->fOffsetZ : 0.0f};
  for (cStandardModel& m : vTree[treeIndex].models.models[level]) {
    m.setUVOffset(offset, 0);
    pSceneManager->addModel(&m);
  }
}

void cPathTreeObjectEx::drawBillboard(cQuardsPack& pack, const TreeObjectData& tree, sBillboardCache& cache) {
  const std::vector<cStandardModel>& billboard = tree.models.models[2];
  if (billboard.empty() || billboard.front().getShapeHeader() == nullptr) return;
  const _sSerial::_sShapeHeader* header = billboard.front().getShapeHeader();
  if (header != cache.pHeader) {
    // The cache is replaced before the lookups, so a failed lookup is remembered too: further
    // trees with this header stop at the null batch without searching the maps again.
    cache = sBillboardCache{header, nullptr, nullptr};
    const auto attr = pack.mapShapeAttr.find(header);
    if (attr == pack.mapShapeAttr.end()) return;
    const auto batch = pack.mapQuards.find(attr->second.pState);
    if (batch == pack.mapQuards.end()) return;
    cache.pAttr = &attr->second;
    cache.pBatch = batch->second;
  }
  if (cache.pBatch == nullptr) return;
  cQuards& q = *cache.pBatch;
  const ShapeAttr& a = *cache.pAttr;
  const _sVector3d& c = tree.vBoxCenter;
  const _sVector3d& s = tree.vBoxSize;
  // The half axis has length 0.5. A box 4 by 6 gives w = 3, and with the axis (0.5, 0) dx is 1.5,
  // so the quad is 3 wide, half the box's longer side.
  const float w = std::max(s.x, s.z) * 0.5f;
  const float dx = w * q.fHalfAxisX, dz = w * q.fHalfAxisZ;
  // For a box 10 high centred at 0 the quad runs from -4.5 to 3.5.
  const float bottom = c.y - 0.45f * s.y, top = c.y + 0.35f * s.y;
  const _sSerial::_sVertexPCT quad[4] = {
      {{c.x - dx, bottom, c.z - dz}, a.ulColor, {a.fLeftU, a.fBottomV}},
      {{c.x - dx, top, c.z - dz}, a.ulColor, {a.fLeftU, a.fTopV}},
      {{c.x + dx, bottom, c.z + dz}, a.ulColor, {a.fRightU, a.fBottomV}},
      {{c.x + dx, top, c.z + dz}, a.ulColor, {a.fRightU, a.fTopV}},
  };
  // The bounds grow by the tree's whole box, not by the quad. The result is ignored, so a full
  // batch leaves this tree out of the draw.
  q.append(quad, {c.x - s.x * 0.5f, c.y - s.y * 0.5f, c.z - s.z * 0.5f},
           {c.x + s.x * 0.5f, c.y + s.y * 0.5f, c.z + s.z * 0.5f});
}

void cPathTreeObjectEx::draw(bool update) {
  if (!bCreated || pSceneManager == nullptr) return;
  // This counts trees given high or middle detail. Starting at 50 puts other views past the limit
  // of 5, so they get no high tree and at most 50 middle ones.
  uint32_t detail = sceneManagerID == cRenderer::kSCENE_MANAGER_ID_MAIN ? 0u : 50u;
  const float farDist = farDistance();
  cCullingCamera::sParam param;
  param.fFar = farDist;
  if (update) {
    // Nothing to see through without a camera.
    const _sCamera* camera = pSceneManager->getAttachedCamera();
    if (camera == nullptr) return;
    cullingCamera.set(*camera, param);
  }
  cCullingCamera view;
  // Built on each draw from the kept camera, so a changed far distance takes effect even without
  // an update.
  view.set(cullingCamera, param);
  cQuardsPack& pack = quardsPack[ulPackCursor & 3u];
  ulPackCursor = (ulPackCursor + 1) & 3u;
  for (auto& entry : pack.mapQuards) {
    if (entry.second != nullptr) entry.second->reset(view.mtxView);
  }
  sBillboardCache cache;
  const bool tables = !visibleManager.vPoint.empty() && !wallVisibleManager.vPoint.empty() && bEnableVisibleTable;
  if (!tables) {
    // Without both tables there is no ranking: each tree in view gets its level 0 models, with no
    // sway update and no limit.
    for (TreeObjectData& tree : vTree) {
      if (!inView(view, tree)) continue;
      for (cStandardModel& m : tree.models.models[0]) pSceneManager->addModel(&m);
    }
  } else {
    const _sVector3d eye = view.vPosition;
    const size_t marks = vTree.size() % 65536;
    vWallMark.assign(marks, 0);
    const auto wall = wallVisibleManager.mapSortedIndex.find(wallVisibleManager.searchPointNew(eye));
    if (wall != wallVisibleManager.mapSortedIndex.end()) {
      for (uint16_t id : wall->second) {
        if (id < vWallMark.size()) vWallMark[id] = 1;
      }
    }
    const std::vector<uint16_t>& list = visibleManager.mapSortedIndex[visibleManager.searchPointNew(eye)];
    // List order decides which trees get the limited high and middle places, because the counter
    // fills as the list is walked.
    for (uint16_t id : list) {
      if (id >= vTree.size()) continue;
      const TreeObjectData& tree = vTree[id];
      if (!inView(view, tree)) continue;
      const bool marked = id < vWallMark.size() && vWallMark[id] != 0;
      // A parameter that is not a number counts as far (0.01 or more).
      const bool near = tree.fParam < 0.01f;
      // In the main view the first five marked trees are drawn high, and later marked ones middle
      // until the counter reaches 100. The counter advances even when a level is switched off, so
      // those trees are left out and the others keep their level.
      if (marked && detail < 5) {
        if (bDrawHigh) drawSwaying(id, 0);
        ++detail;
      } else if ((marked && detail < 100) || (!marked && detail < 5 && near)) {
        if (bDrawMiddle) drawSwaying(id, 1);
        ++detail;
      } else if (bDrawLowest) {
        drawBillboard(pack, tree, cache);
      }
    }
  }
  for (auto& entry : pack.mapQuards) {
    if (entry.second != nullptr) entry.second->submit(pSceneManager);
  }
}
