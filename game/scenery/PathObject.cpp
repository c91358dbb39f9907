// The path-object base: the database holder's set-up shared by galleries and trees, the
// placement of a vertex and the keys read from vertices and bone names.
#include "game/scenery/PathObject.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/seam/RendererDebugger.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

namespace {

constexpr float kDegToRad = 0.017453292f;

// Columns a and b replaced by (co·a + si·b) and (−si·a + co·b).
void turnColumns(_sMatrix34& m, int a, int b, float angleDeg) {
  const float r = angleDeg * kDegToRad;
  const float co = std::cos(r), si = std::sin(r);
  // Both old values are read before either column is written, since the second assignment still
  // needs the old a. At 90 degrees column a becomes the old b and column b the negated old a.
  // Column 3 is left alone, so the turn happens about the matrix's own position.
  for (int row = 0; row < 3; ++row) {
    const float ca = m.m[row][a], cb = m.m[row][b];
    m.m[row][a] = co * ca + si * cb;
    m.m[row][b] = -si * ca + co * cb;
  }
}

}  // namespace

const _sVector3d& cPathObject::cPathModelAttr::vUp() {
  static const _sVector3d up{0.0f, 1.0f, 0.0f};
  return up;
}

// With up = (0, 1, 0), s reduces to (d.z, 0, −d.x), so d = (0, 0, 1) gives the identity rotation.
// The length of d carries over: a horizontal d of length 2 gives columns of length 2, 4 and 2.
_sMatrix34 cPathObject::cPathModelAttr::createMatrix(const _sVector3d& d, const _sVector3d& p) {
  const _sVector3d& up = vUp();
  const _sVector3d s{up.y * d.z - up.z * d.y, up.z * d.x - up.x * d.z, up.x * d.y - up.y * d.x};
  _sMatrix34 m;
  m.m[0][0] = s.x;
  m.m[1][0] = s.y;
  m.m[2][0] = s.z;
  m.m[0][1] = d.y * s.z - d.z * s.y;
  m.m[1][1] = d.z * s.x - d.x * s.z;
  m.m[2][1] = d.x * s.y - d.y * s.x;
  m.m[0][2] = d.x;
  m.m[1][2] = d.y;
  m.m[2][2] = d.z;
  m.m[0][3] = p.x;
  m.m[1][3] = p.y;
  m.m[2][3] = p.z;
  return m;
}

cPathObject::cPathModelAttr::cPathModelAttr(const PATH_VERTEX& v)
    : mtx(createMatrix({v.dx, v.dy, v.dz}, {v.x, v.y, v.z})), ulModelId(modelKeyOf(v.u)), fParam(v.v) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) mtx.m[row][col] *= v.scale;
  }
  // Each turn mixes the columns left by the one before, so the three calls can't be reordered. The
  // result is frame · Rz · Rx · Ry: a model point is turned about y first, then x, then z.
  turnColumns(mtx, 0, 1, v.rz);  // Rz
  turnColumns(mtx, 1, 2, v.rx);  // Rx
  // Ry turns the other way round: column 0 = co·c0 − si·c2, column 2 = si·c0 + co·c2.
  turnColumns(mtx, 2, 0, v.ry);
}

cPathObject::cPathObject(cRenderer::SCENE_MANAGER_ID id)
    : sceneManagerID(id), pSceneManager(_sSceneManager::get(static_cast<unsigned long>(id))) {}

cPathObject::~cPathObject() = default;

// A null database leaves the holder empty, so a later call can still supply one. setSortGroup and
// the debugger methods walk the clones made here and therefore belong after this call.
void cPathObject::takeDatabase(_sSerial::_sSceneDatabase* database) {
  if (sceneDatabase._pDatabase != nullptr) return;
  sceneDatabase._pDatabase = database;
  if (database == nullptr) return;
  sceneDatabase.createClones(database);
  if (cRenderer* renderer = cRenderer::getInstance()) {
    const cRenderer::cUploadBatch batch;
    for (int32_t t = 0; t < database->texture._size; ++t) renderer->cacheTexture(database->texture[t]);
  }
}

void cPathObject::setSortGroup(int32_t sortGroup) {
  for (_sSerial::_sSkeleton* skeleton : sceneDatabase._vpSkeleton) {
    for (int32_t b = 0; skeleton != nullptr && b < skeleton->getBoneNumber(); ++b) {
      _sSerial::_sBone* bone = skeleton->getBone(b);
      if (bone != nullptr && bone->shapeHeader != nullptr) {
        // The step through uint32_t gives negative groups a defined result: −1 is stored as 65535,
        // 65537 as 1.
        bone->shapeHeader->sortGroup = static_cast<unsigned short>(static_cast<uint32_t>(sortGroup) & 0xFFFFu);
      }
    }
  }
}

std::string cPathObject::debuggerLabel(const char* prefix) const {
  const char* dbName = "";
  if (sceneDatabase._pDatabase != nullptr && sceneDatabase._pDatabase->getName() != nullptr) {
    dbName = sceneDatabase._pDatabase->getName();
  }
  // Sized by a first pass: a 64-bit address prints 16 digits.
  const bool named = !strName.empty();
  const void* self = static_cast<const void*>(this);
  const int n = named ? std::snprintf(nullptr, 0, "%s (%s)", strName.c_str(), dbName)
                      : std::snprintf(nullptr, 0, "%s%8p (%s)", prefix, self, dbName);
  if (n <= 0) return std::string();
  // One character more than the text, for the terminator snprintf writes; the resize below cuts it
  // off again.
  std::string label(static_cast<size_t>(n) + 1, '\0');
  if (named) {
    std::snprintf(label.data(), label.size(), "%s (%s)", strName.c_str(), dbName);
  } else {
    std::snprintf(label.data(), label.size(), "%s%8p (%s)", prefix, self, dbName);
  }
  label.resize(static_cast<size_t>(n));
  return label;
}

void cPathObject::addToDebugger(const char* prefix) {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  const std::string label = debuggerLabel(prefix);
  for (const auto& clone : sceneDatabase._cStateClones._mClone) {
    if (clone.second != nullptr) debugger->addMaterial(label.c_str(), clone.second);
  }
}

// Walks the same clones addToDebugger registered, so it has to run while sceneDatabase still holds
// them.
void cPathObject::removeFromDebugger() {
  iRendererDebugger* debugger = cRenderer::getDebugger();
  if (debugger == nullptr) return;
  for (const auto& clone : sceneDatabase._cStateClones._mClone) {
    if (clone.second != nullptr) debugger->removeMaterial(clone.second);
  }
}

uint32_t cPathObject::modelKeyOf(float value) {
  if (!std::isfinite(value)) return 0xFFFFFFFFu;
  // Beyond 2^63 the truncation no longer fits: such floats are whole numbers whose low 32
  // bits are zero.
  if (std::fabs(value) >= 9.2233720e18f) return 0u;
  // The signed cast truncates and the unsigned ones wrap: 3.9 gives 3, −1.5 gives 0xFFFFFFFF, 2^32
  // + 512 gives 512.
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}

// The −16 cancels the character offset of the digits, as 11 · 48 − 16 = 512 is a multiple of 256.
// For "a12" the sum is 490 + 50 − 16 = 524, and 524 mod 256 = 12.
bool cPathObject::nameCodeOf(const char* name, uint32_t* code) {
  // Tested left to right, so nothing behind an early terminator is read.
  if (name == nullptr || name[0] == '\0' || name[1] == '\0' || name[2] == '\0') return false;
  const int c1 = static_cast<signed char>(name[1]);
  const int c2 = static_cast<signed char>(name[2]);
  *code = static_cast<uint32_t>(10 * c1 + c2 - 16) & 0xFFu;
  return true;
}

bool cPathObject::nameLevelOf(const char* name, uint32_t* level) {
  uint32_t unused = 0;
  if (!nameCodeOf(name, &unused)) {
    std::fprintf(stderr, "WARNING: scenery bone \"%s\": the name is shorter than three characters; skipped\n",
                 name != nullptr ? name : "");
    return false;
  }
  // 'a', 'b', 'c' give 0, 1, 2 and 'd' starts again at 0, which keeps the level inside a
  // three-list ObjectData. The remainder takes the sign of the dividend: 'A' gives −32 % 3 = −2
  // and is refused below.
  const int l = (static_cast<signed char>(name[0]) - 'a') % 3;
  if (l < 0) {
    std::fprintf(stderr, "WARNING: scenery bone \"%s\": the level letter is below 'a'; skipped\n", name);
    return false;
  }
  *level = static_cast<uint32_t>(l);
  return true;
}
