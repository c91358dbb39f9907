// The spectator galleries.
#include "game/scenery/PathGalleryObject.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/course/CullingCamera.h"
#include "game/util/PathUtil.h"
#include "game/util/System.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

cPathGalleryObject::~cPathGalleryObject() {
  removeFromDebugger();
  vInstance.clear();
  mapPrototype.clear();
}

// The day is taken in the local time zone. With 3 names, day 2 gives index 2 and day 3 gives 0;
// day 31 and the following day 1 both give 1, so one path can serve two days running. The 0
// returned for no names is not a valid index, so initialize tests for an empty list first.
size_t cPathGalleryObject::pathIndexOfDay(uint32_t systemTime, size_t names) {
  if (names == 0) return 0;
  const std::time_t t = static_cast<std::time_t>(systemTime);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<size_t>(local.tm_mday) % names;
}

// The prototypes must be built before the path data, because initializePathData copies them into
// the instances. A path that cannot be read still reaches that step with no vertices, which
// empties vInstance.
void cPathGalleryObject::initialize(_sSerial::_sSceneDatabase* database, const std::vector<std::string>& pathNames,
                                    const tShaderOptions* shaderMap, int32_t sortGroup) {
  takeDatabase(database);
  sceneDatabase.setShader(shaderMap, "bgV");
  setSortGroup(sortGroup);
  initializeModelData(std::vector<_sSerial::_sSkeleton*>(sceneDatabase._vpSkeleton));
  if (!pathNames.empty()) {
    const std::string& name = pathNames[pathIndexOfDay(cSystem::getSystemTimeNow(), pathNames.size())];
    std::vector<PATH_VERTEX> vertices;
    cPathUtil path;
    if (path.load(name.c_str())) {
      for (int32_t i = 0; i < path.getCount(); ++i) vertices.push_back(path.getVertex(i));
    } else {
      std::fprintf(stderr, "ERROR: gallery path \"%s\" cannot be read; no spectators\n", name.c_str());
    }
    path.unload();
    initializePathData(vertices);
  }
  addToDebugger("cPathGalleryObject");
}

// Skeletons whose names give the same code add their models to one prototype. The prototype's
// mtxBone comes from the last bone with a shape.
void cPathGalleryObject::initializeModelData(const std::vector<_sSerial::_sSkeleton*>& skeletons) {
  std::map<unsigned long, const _sSerial::_sBone*> lastBone;
  for (const _sSerial::_sSkeleton* skeleton : skeletons) {
    if (skeleton == nullptr) continue;
    uint32_t kind = 0;
    if (!nameCodeOf(skeleton->getName(), &kind)) {
      std::fprintf(stderr, "WARNING: gallery skeleton \"%s\": the name is shorter than three characters; skipped\n",
                   skeleton->getName() != nullptr ? skeleton->getName() : "");
      continue;
    }
    for (int32_t b = 0; b < skeleton->getBoneNumber(); ++b) {
      const _sSerial::_sBone* bone = skeleton->getBone(b);
      if (bone == nullptr || bone->shapeHeader == nullptr) continue;
      cStandardModel model;
      model.initialize(bone->shapeHeader);
      model.mtxOwnWorld = cCourseObjectEx::placementOf(bone->mtxDefault);
      mapPrototype[kind].models.models[0].push_back(model);
      lastBone[kind] = bone;
    }
  }
  for (auto& entry : mapPrototype) {
    const auto bone = lastBone.find(entry.first);
    if (bone != lastBone.end()) entry.second.mtxBone = bone->second->mtxLocal;
  }
}

void cPathGalleryObject::initializePathData(const std::vector<PATH_VERTEX>& vertices) {
  vInstance.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const PATH_VERTEX& v = vertices[i];
    _sMatrix34 placement = _sMatrix34::unit;
    // One zero among the three values makes the product zero, so rx = 0.5, ry = 2, rz = 0 gives a
    // pure translation that ignores both direction and scale. Past this test rz is nonzero, and it
    // scales columns 0 and 2 alike.
    if (std::fabs(v.rx * v.ry * v.rz) <= kFLAT_LIMIT) {
      placement.m[0][3] = v.x;
      placement.m[1][3] = v.y;
      placement.m[2][3] = v.z;
    } else {
      placement = cPathModelAttr::createMatrix({v.dx, v.dy, v.dz}, {v.x, v.y, v.z});
      for (int row = 0; row < 3; ++row) {
        placement.m[row][0] *= v.rz;
        placement.m[row][2] *= v.rz;
        placement.m[row][1] *= v.scale;
      }
    }
    auto prototype = mapPrototype.find(cPathObject::modelKeyOf(v.u));
    // An unknown kind falls back to the lowest code in the map.
    if (prototype == mapPrototype.end()) prototype = mapPrototype.begin();
    GalleryObjectData& instance = vInstance[i];
    // Without any prototype the instance stays without models and is never drawn.
    instance = prototype != mapPrototype.end() ? prototype->second : GalleryObjectData();
    for (std::vector<cStandardModel>& list : instance.models.models) {
      for (cStandardModel& m : list) {
        const _sMatrix34 local = m.mtxOwnWorld;
        m.mtxOwnWorld.setMul(placement, local);
      }
    }
    // The culling sphere is that of the single largest model, not a union. Its radius grows with
    // the length of matrix column 0: radius 1.5 with a column of length 2 gives 3.
    instance.sphere = {0, 0, 0, 0};
    for (const cStandardModel& m : instance.models.models[0]) {
      const _sSerial::_sShapeHeader* h = m.getShapeHeader();
      if (h == nullptr) continue;
      const _sMatrix34& w = m.mtxOwnWorld;
      const float r = h->BSphere.w * std::sqrt(w.m[0][0] * w.m[0][0] + w.m[1][0] * w.m[1][0] + w.m[2][0] * w.m[2][0]);
      if (r > instance.sphere.w) {
        const _sVector3d c = w.transformPoint({h->BSphere.x, h->BSphere.y, h->BSphere.z});
        instance.sphere = {c.x, c.y, c.z, r};
      }
    }
    instance.mtxPlacement = placement;
    instance.mtxInversePlacement = placement.getInverse();
  }
}

void cPathGalleryObject::draw(const _sVector3d& /*viewer*/) {
  if (!bEnable || pSceneManager == nullptr) return;
  const _sCamera* camera = pSceneManager->getAttachedCamera();
  if (camera == nullptr) return;
  cCullingCamera culling;
  static_cast<_sCamera&>(culling) = *camera;
  // Field of view and aspect are recovered from the projection matrix, so that the copied camera
  // can get a shorter far plane while the scene's own stays unchanged. For p11 = 1 the angle is 2
  // * atan(1), or 90 degrees.
  const float p00 = camera->mtxProjection.m[0][0], p11 = camera->mtxProjection.m[1][1];
  culling.setPerspective(2.0f * std::atan(1.0f / p11), std::fabs(p11 / p00), camera->fNear,
                         std::fmin(camera->fFar, kMAX_FAR));
  culling.updateViewFrustum();
  const _sVector3d eye = camera->vPosition;
  for (GalleryObjectData& instance : vInstance) {
    if (!culling._sCamera::isVisible(&instance.sphere)) continue;
    const float dx = eye.x - instance.sphere.x, dy = eye.y - instance.sphere.y, dz = eye.z - instance.sphere.z;
    // Written as a negated less-than, the test also skips a NaN distance.
    if (!(dx * dx + dy * dy + dz * dz < kNEAR_SQ)) continue;
    if (instance.models.models[0].empty()) continue;
    // The eye is brought into the placement's own space, where its height does not matter for a
    // turn about the vertical axis. Columns 0 and 2 share one scale, so the angle stays true. An
    // eye on local +X gives 90 degrees, and column 2 then takes the old column 0, pointing at the
    // eye.
    const _sMatrix34& inv = instance.mtxInversePlacement;
    const float x = inv.m[0][0] * eye.x + inv.m[0][1] * eye.y + inv.m[0][2] * eye.z + inv.m[0][3];
    const float z = inv.m[2][0] * eye.x + inv.m[2][1] * eye.y + inv.m[2][2] * eye.z + inv.m[2][3];
    const float angle = std::atan2(x, z);
    const float co = std::cos(angle), si = std::sin(angle);
    _sMatrix34 m = instance.mtxPlacement;
    for (int row = 0; row < 3; ++row) {
      const float c0 = m.m[row][0], c2 = m.m[row][2];
      m.m[row][0] = co * c0 - si * c2;
      m.m[row][2] = si * c0 + co * c2;
    }
    // Only the first model is drawn. Its matrix is rebuilt from the unturned placement at each
    // draw, so turns never accumulate.
    cStandardModel& model = instance.models.models[0].front();
    model.mtxOwnWorld.setMul(m, instance.mtxBone);
    pSceneManager->addModel(&model);
  }
}
