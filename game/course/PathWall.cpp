// Run-time shapes: the user resource from a vertex list, the poly strip with its state and
// model, and the path wall's ribbon along the side paths.
#include "game/course/PathWall.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "game/renderer/RendererUtility.h"

using _sSerial::_sVector3d;
using _sSerial::_sVertexP;

namespace {

// Makes an engine object through its class object instead of new. The cast is unchecked, so T must
// be the very class whose class object does the creating. The destructors below give these objects
// back with unlink, not delete.
template <class T>
T* makeObject() {
  return static_cast<T*>(T::getClassObject()->_create());
}

// Leaves height out and saves the square root, which is why the limits it is compared with are
// squares: kJOIN_SQ 400 means 20 units, kBREAK_SQ 40000 means 200.
float horizontalSq(float ax, float az, float bx, float bz) {
  const float dx = ax - bx, dz = az - bz;
  return dx * dx + dz * dz;
}

// The first centre point nearest to (x, z), and its squared horizontal distance.
uint32_t nearestCentre(const std::vector<_sVector3d>& centre, float x, float z, float* distanceSq) {
  // An empty list would give index 0 and distance 0, which looks like a hit, so callers must turn
  // an empty centre path away first.
  uint32_t best = 0;
  float bestSq = 0.0f;
  for (uint32_t i = 0; i < centre.size(); ++i) {
    const float d = horizontalSq(centre[i].x, centre[i].z, x, z);
    // The first point seeds the search whatever its distance; the strict comparison then keeps the
    // lowest index among equally near points.
    if (i == 0 || d < bestSq) {
      best = i;
      bestSq = d;
    }
  }
  *distanceSq = bestSq;
  return best;
}

}  // namespace

// Runs after the derived parts are gone, so a strip's model is destroyed before the shape header
// it was initialized with is unlinked here.
cUserResource::~cUserResource() {
  if (pShapeHeader != nullptr) pShapeHeader->unlink();
  if (pDisplayList != nullptr) {
    pDisplayList->terminate();
    pDisplayList->unlink();
  }
  if (pGeometry != nullptr) {
    pGeometry->terminate();
    pGeometry->unlink();
  }
  pShapeHeader = nullptr;
  pDisplayList = nullptr;
  pGeometry = nullptr;
}

void cUserResource::initialize(const std::vector<_sVertexP>& positions, _sSerial::_sState* state) {
  // Repeats the guard of the overload below so that a built resource returns silently, before the
  // size check can print its ERROR.
  if (pGeometry != nullptr || pDisplayList != nullptr || pShapeHeader != nullptr) return;
  if (positions.size() > kMAX_POSITIONS) {
    std::fprintf(stderr, "ERROR: user resource: %zu positions do not fit 16-bit indices; nothing is built\n",
                 positions.size());
    return;
  }
  std::vector<uint16_t> indices(positions.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>(i);
  initialize(state, positions.data(), static_cast<uint32_t>(positions.size()), sizeof(_sVertexP),
             _sSerial::_sGeometry::kDESC_POSITION, indices);
}

void cUserResource::initialize(_sSerial::_sState* state, const void* vertices, uint32_t count, uint32_t stride,
                               uint32_t vertexDesc, const std::vector<uint16_t>& indices) {
  if (pGeometry != nullptr || pDisplayList != nullptr || pShapeHeader != nullptr) return;
  // Each vertex is read as 12 bytes of position, so a smaller stride would read past the last
  // vertex. Null vertices are accepted only with a count of 0.
  if (stride < 12 || (vertices == nullptr && count != 0)) return;
  const float big = 1.7014117e38f;
  // The bounds start inverted, so the first vertex replaces both. fmin and fmax pass over a
  // coordinate that is not a number.
  _sVector3d lo{big, big, big}, hi{-big, -big, -big};
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  for (uint32_t i = 0; i < count; ++i) {
    float p[3];
    // Copied bytewise because an arbitrary stride need not leave the floats aligned.
    std::memcpy(p, bytes + static_cast<size_t>(i) * stride, sizeof p);
    lo = {std::fmin(lo.x, p[0]), std::fmin(lo.y, p[1]), std::fmin(lo.z, p[2])};
    hi = {std::fmax(hi.x, p[0]), std::fmax(hi.y, p[1]), std::fmax(hi.z, p[2])};
  }
  const _sVector3d centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  const _sVector3d size{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};

  pGeometry = makeObject<_sSerial::_sGeometry>();
  pDisplayList = makeObject<_sSerial::_sDisplayList>();
  pShapeHeader = makeObject<_sSerial::_sShapeHeader>();

  const uint32_t bytesTotal = count * stride;
  pGeometry->initialize(const_cast<void*>(vertices), count, stride, vertexDesc);
  if (pGeometry->getVertexBufferObjectID() != 0) cRendererUtility::writeToVBO(pGeometry, vertices, 0, bytesTotal);
  pGeometry->deleteVertexArray();

  const uint32_t n = static_cast<uint32_t>(indices.size());
  pDisplayList->geometry = pGeometry;
  pDisplayList->index.setArraySize(static_cast<int32_t>(n));
  for (uint32_t i = 0; i < n; ++i) pDisplayList->index._pData[i] = indices[i];
  pDisplayList->displayListRef = nullptr;
  pDisplayList->polygonNumber = n;
  pDisplayList->initialize();
  pDisplayList->createPrimitiveList(1);
  if (_sSerial::_sPrimitiveList* run = pDisplayList->primitiveList[0]) {
    run->primitiveType = _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
    // A strip of n indices holds n - 2 triangles, so 8 indices give 6. The test keeps the unsigned
    // subtraction from wrapping for 0 or 1.
    run->primitiveNumber = n >= 2 ? n - 2 : 0;
    run->indexStart = 0;
    run->indexNumber = n;
    run->startNumber = 0;
    run->endNumber = n;
    run->vertexNumber = n;
  }

  if (pShapeHeader->getShapeNumber() != 1) pShapeHeader->createShape(1);
  if (_sSerial::_sShape* shape = pShapeHeader->shape[0]) {
    shape->state = state;
    shape->displayList = pDisplayList;
  }
  // Half the box's diagonal: the sphere around the box centre reaches its corners, so it holds
  // every vertex.
  const float radius = 0.5f * std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
  pShapeHeader->BSphere = {centre.x, centre.y, centre.z, radius};
  pShapeHeader->BBoxCenter = centre;
  pShapeHeader->BBoxSize = size;
  pShapeHeader->sortGroup = 0;
  uint16_t alpha = 0, transparent = 0, opaque = 0;
  for (int32_t k = 0; k < pShapeHeader->getShapeNumber(); ++k) {
    const _sSerial::_sShape* shape = pShapeHeader->shape[k];
    // A missing shape or state counts as fill type 0 and so as opaque.
    const int fill = shape != nullptr && shape->state != nullptr ? shape->state->fillType : 0;
    if (fill == 1) {
      ++alpha;
    } else if (fill == 2) {
      ++transparent;
    } else {
      ++opaque;
    }
  }
  pShapeHeader->opaqueShapeNumber = opaque;
  pShapeHeader->alphaTestShapeNumber = alpha;
  pShapeHeader->transparentShapeNumber = transparent;
}

sPolyStrip3D::~sPolyStrip3D() {
  if (pState != nullptr) pState->unlink();
  pState = nullptr;
}

cPathWall::~cPathWall() { vVertex.clear(); }

void cPathWall::sortToSides(const std::vector<_sVector3d>& side, const std::vector<_sVector3d>& centre,
                            tSide sides[2]) {
  sides[0].clear();
  sides[1].clear();
  if (centre.empty()) return;
  // 1. Each side point under its nearest centre point, on the side its cross product says.
  const uint32_t m = static_cast<uint32_t>(centre.size());
  for (const _sVector3d& p : side) {
    float unused = 0.0f;
    const uint32_t k = nearestCentre(centre, p.x, p.z, &unused);
    const _sVector3d& ck = centre[k];
    // The last centre point takes the first as its successor, treating the path as a loop. With a
    // single centre point both are the same, the cross product is 0 and every point falls on side
    // 0.
    const _sVector3d& cn = centre[(k + 1) % m];
    // With ck at (0, 0) and cn at (0, 10) in x and z, a point at (-5, 3) gives 50 and goes to side
    // 1, while (5, 3) gives -50 and goes to side 0. A point on the line gives 0, also side 0.
    const float cross = (cn.x - ck.x) * (p.z - ck.z) - (cn.z - ck.z) * (p.x - ck.x);
    // The entry points into the caller's side vector, which must stay unchanged while the sides or
    // the runs made from them are in use.
    sides[cross > 0.0f ? 1 : 0].insert({k, &p});  // after the entries of the same index
  }
  // 2. Each side closes on its first point.
  for (int i = 0; i < 2; ++i) {
    if (sides[i].empty()) continue;
    // Using the highest index puts the closing entry at the end of the set. A side of one point
    // thus holds it twice.
    sides[i].insert({std::prev(sides[i].end())->ulIndex, sides[i].begin()->pPoint});
  }
}

std::vector<std::vector<const _sVector3d*>> cPathWall::makeRuns(const tSide sides[2],
                                                                const std::vector<_sVector3d>& centre) {
  // 3. Runs of points close enough, whose joining line keeps off the centre path.
  std::vector<std::vector<const _sVector3d*>> runs;
  for (int i = 0; i < 2; ++i) {
    std::vector<const _sVector3d*> run;
    for (const auto& entry : sides[i]) {
      const _sVector3d* e = entry.pPoint;
      if (run.empty()) {
        run.push_back(e);
        continue;
      }
      const _sVector3d* l = run.back();
      const float d = horizontalSq(l->x, l->z, e->x, e->z);
      bool join = d < kJOIN_SQ;
      // Only gaps from 20 to 200 units are probed; a longer one always breaks the run.
      if (!join && d <= kBREAK_SQ) {
        join = true;
        const float length = std::sqrt(d);
        // Probes from e back towards l, leaving out both ends: points 30 units apart are tested at
        // 3, 6 and so on up to 27. One probe within about 3.2 units of a centre point breaks the
        // run.
        for (float t = kPROBE_STEP; t < length; t += kPROBE_STEP) {
          const float f = t / length;
          float near = 0.0f;
          nearestCentre(centre, e->x + (l->x - e->x) * f, e->z + (l->z - e->z) * f, &near);
          if (near < kCENTRE_NEAR_SQ) {
            join = false;
            break;
          }
        }
      }
      if (join) {
        run.push_back(e);
        continue;
      }
      // A lone point makes no ribbon and is dropped. The run is stored as a copy, so it can be
      // restarted with e.
      if (run.size() >= 2) runs.push_back(run);
      run.assign(1, e);
    }
    // The run still open at the end of a side is stored here, so runs never span both sides.
    if (run.size() >= 2) runs.push_back(run);
  }
  return runs;
}

std::vector<_sVertexP> cPathWall::buildVertices(const std::vector<_sVector3d>& side,
                                                const std::vector<_sVector3d>& centre) {
  std::vector<_sVertexP> out;
  if (centre.empty()) return out;
  tSide sides[2];
  sortToSides(side, centre, sides);
  // 4. A ribbon per run, its first and last vertex doubled to join the runs into one strip.
  for (const auto& run : makeRuns(sides, centre)) {
    auto bottom = [](const _sVector3d* p) { return _sVertexP{{p->x, p->y - kBELOW, p->z}}; };
    auto top = [](const _sVector3d* p) { return _sVertexP{{p->x, p->y + kABOVE, p->z}}; };
    // Three points give b0 b0 t0 b1 t1 b2 t2 t2. The repeated vertices make the triangles between
    // two runs empty, and the even count of 2n + 2 starts each run on the same winding.
    out.push_back(bottom(run.front()));
    for (const _sVector3d* p : run) {
      out.push_back(bottom(p));
      out.push_back(top(p));
    }
    out.push_back(top(run.back()));
  }
  return out;
}

void cPathWall::create(const std::vector<_sVector3d>& side, const std::vector<_sVector3d>& centre) {
  if (centre.empty()) return;
  vVertex = buildVertices(side, centre);
  // The state marks the strip as set up: a later call renews vVertex alone and leaves the geometry
  // and model as they are.
  if (pState != nullptr) return;
  pState = makeObject<_sSerial::_sState>();
  pState->postCreate();
  cUserResource::initialize(vVertex, pState);
  // The header stays null when the vertices were too many for 16-bit indices; the model is then
  // not initialized.
  if (pShapeHeader != nullptr) {
    model.initialize(pShapeHeader);
    model.entryWorldMatrix(&mtxWorld);
    // The vertices already carry the side path's own coordinates, so they need no further
    // transform.
    model.setWorldMatrix(_sSerial::_sMatrix34::unit);
  }
}
