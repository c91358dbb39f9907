// cCourseObjectEx: the static scenery of a course from up to three level-of-detail scene
// databases (slot 0 the most detailed). Every skeleton of a slot's database is one course
// object, each bone placing one model. The build, one unit of work per poll, splits every
// placed model into one-shape models whose sort group follows the rank of their material (by
// texture size, texture name and shader name), records each model's world box and shares equal
// world matrices; then it starts the object's visibility tables and waits for their builds.
//
// Draw groups: a bone may carry the integer user parameter "drawGroup" (1 to 31) that puts the
// models it places into that group; a bone without it is in group 0. Models of a group whose
// bit is set in ulDisabledDrawGroup are not drawn (scenes hide race-only scenery this way);
// group 0 is always drawn.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_model.h"
#include "game/course/CullingCamera.h"
#include "game/course/SceneDatabasePtr.h"
#include "game/course/VisibleManager.h"
#include "game/renderer/Renderer.h"

class cPathUtil;
class _sSceneManager;
namespace _sSerial {
class _sBone;
class _sSceneDatabase;
class _sShapeHeader;
class _sState;
}  // namespace _sSerial

// The distinct world matrices of a set's models, owned.
class cMatrixArray {
public:
  std::vector<_sSerial::_sMatrix34*> vMatrix;
  cMatrixArray() = default;
  cMatrixArray(const cMatrixArray&) = delete;
  cMatrixArray& operator=(const cMatrixArray&) = delete;
  virtual ~cMatrixArray();
  // The entry whose twelve values equal m exactly, else a new copy of m appended.
  _sSerial::_sMatrix34* share(const _sSerial::_sMatrix34& m);
};

// A model that can be copied into growing lists: the copy shows the same header with the same
// world matrix pointer.
class cCopyableModel : public _sModel {
public:
  cCopyableModel() = default;
  cCopyableModel(const cCopyableModel& other);
  cCopyableModel& operator=(const cCopyableModel& other);
  ~cCopyableModel() override = default;
};

// A model with its own world matrix (the identity at construction); a copy shows the same
// header with a copy of the matrix values.
class cStandardModel : public _sStandardModel {
public:
  _sSerial::_sMatrix34 mtxOwnWorld = _sSerial::_sMatrix34::unit;
  cStandardModel() { entryWorldMatrix(&mtxOwnWorld); }
  cStandardModel(const cStandardModel& other);
  cStandardModel& operator=(const cStandardModel& other);
  ~cStandardModel() override = default;
};

namespace cSortStateDB {
// A material's place in the draw order: its two first textures (size, then name) and its shader.
struct sSortState {
  struct sTexture {
    std::string strTextureName;
    uint32_t ulPixels = 0;
    // Fewer pixels first (compared signed), then by name; equal when the names are.
    bool operator<(const sTexture& other) const;
  };
  std::string strShaderName;
  sTexture texture[2];

  sSortState() = default;
  // From a state's shader name and its textures 0 and 1; null gives an empty key.
  explicit sSortState(const _sSerial::_sState* state);
  bool operator<(const sSortState& other) const;
  // Texture names and shader name all equal.
  bool sameNames(const sSortState& other) const;
};
}  // namespace cSortStateDB

// A slot's one-shape headers (one reference each) and its sorted materials.
struct sShapeHeaderArray : public std::vector<_sSerial::_sShapeHeader*> {
  std::set<cSortStateDB::sSortState> setSortState;
  sShapeHeaderArray() = default;
  sShapeHeaderArray(const sShapeHeaderArray&) = delete;
  sShapeHeaderArray& operator=(const sShapeHeaderArray&) = delete;
  virtual ~sShapeHeaderArray();
};

class cCourseObjectEx {
public:
  static constexpr uint32_t kSLOTS = 3;

  // Which materials a mode removes, by name prefix.
  enum DRAW_MODE : uint32_t {
    kALL_SHAPES = 0,
    kDEMO = 1,
    kHILL_CLIMB = 2,
    kDOWNHILL = 3,
  };
  static constexpr int32_t kMAX_RANK = 47;
  // Draw groups 0 to 31, one bit each in ulDisabledDrawGroup.
  static constexpr uint32_t kDRAW_GROUPS = 32;
  static constexpr const char* kDRAW_GROUP_PARAMETER = "drawGroup";

  // A slot's database and base sort group, in memory only.
  struct Args {
    _sSerial::_sSceneDatabase* pDatabase = nullptr;
    int32_t slSortGroup = 0;  // used as a 16-bit value
    uint32_t ulLOD = 0;       // taken modulo 3
  };
  // One skeleton of one slot still to load.
  struct LoadArg {
    uint32_t ulLOD = 0;
    int32_t slIndex = 0;
  };
  struct sModel {
    uint32_t ulShapeIndex = 0;
    uint32_t ulDrawGroup = 0;
    cCopyableModel model;
    _sSerial::_sVector3d vCenter = {0, 0, 0};
    _sSerial::_sVector3d vSize = {0, 0, 0};
    cCullingCamera::sBBox bbox;
  };
  struct sObject {
    std::vector<sModel> vModel[kSLOTS];
    _sSerial::_sVector3d vCenter = {0, 0, 0};
    _sSerial::_sVector3d vSize = {0, 0, 0};
    // The box of the slot-0 models; kept when there are none.
    void createAABBox();
  };
  // One queued request of visibility tables.
  struct sVisibleArgs {
    std::vector<cVisibleManager::sArgs> vArgs;
    cVisibleManager::sArgs wallArgs;
    uint32_t ulStep = 4;
    float fNear = 0.001f;
    float fFar = 3000.0f;
    bool bRebuild = false;
  };

  cMatrixArray matrixArray;
  cVisibleManager visibleManager[4];
  cRenderer::SCENE_MANAGER_ID sceneManagerID;
  cSceneDatabasePtr pSceneDatabase[kSLOTS];
  std::map<unsigned long, sObject> mapObject;
  cCullingCamera::sParam cullingParam;
  bool bCreated = false;
  bool bDrawLOD[kSLOTS] = {false, false, false};
  std::string strName;
  cCullingCamera cullingCamera;
  std::vector<unsigned long> vLODState;
  std::vector<unsigned char> vVisibleFlag[4];
  bool bEnableCulling = true;
  // Bit n set: models of draw group n are not drawn (bit 0 is never honoured).
  uint32_t ulDisabledDrawGroup = 0;
  unsigned long ulMaxLOD = 0;
  sShapeHeaderArray shapeHeaderArray[kSLOTS];
  std::deque<LoadArg> queueLoadArg;
  std::vector<cStandardModel> vWarmUpModel;
  unsigned long ulWarmUpCount = 0;
  std::vector<Args> vPendingArgs;
  const tShaderOptions* pShaderMap = nullptr;
  std::vector<sVisibleArgs> vPendingVisibleArgs;

  explicit cCourseObjectEx(cRenderer::SCENE_MANAGER_ID id);
  cCourseObjectEx(const cCourseObjectEx&) = delete;
  cCourseObjectEx& operator=(const cCourseObjectEx&) = delete;
  ~cCourseObjectEx();

  // One build step; true once the build has completed.
  bool createPolling();
  void initialize(const Args& args);
  void load(unsigned long ulLOD, long slIndex);
  // The material name prefixes the mode removes: none for 0 and for values above 3.
  std::vector<std::string> getRemoveStateNames(DRAW_MODE mode) const;
  // Every slot's shaders detached and attached again, then the mode's materials detached.
  void setDrawMode(DRAW_MODE mode);
  // Renames the shaders of slot ulLOD's attached materials by the map; with bAttach, and when a
  // name changed, attaches the drivers again.
  void replaceShader(unsigned long ulLOD, const std::map<std::string, std::string>& map, bool bAttach);
  // Culls the objects and their models, chooses each object's slot, consults the visibility
  // tables and queues what survives into the manager (which has an attached camera); the
  // first draw after the build queues the warm-up models once.
  void draw(_sSceneManager* manager, bool bUpdateCamera);
  // Registers every attached material with the renderer debugger, when there is one.
  void attachToDebugger();
  // Queues one request of tables (base names 1 and 2 may be null).
  void initializeVisibleManager(cPathUtil* path, const std::vector<cPathUtil*>* sidePaths, const char* baseName0,
                                const char* baseName1, const char* baseName2, const char* checkName,
                                const char* suffix, _sSerial::_sSceneDatabase* database0,
                                _sSerial::_sSceneDatabase* database1, uint32_t step = 4, float near = 0.001f,
                                float far = 3000.0f, bool rebuild = false);
  // Starts the tables of one request.
  void initializeVisibleManager(const sVisibleArgs& args);

  // The draw group of the models a bone places: 0 without a "drawGroup" parameter. False (and
  // group 0) when the parameter is not a 32-bit integer or lies outside 0 to 31; a null bone is
  // group 0.
  static bool readDrawGroup(const _sSerial::_sBone* bone, uint32_t* group);
  // Whether a model of the group is drawn under the set's switches.
  bool isDrawnGroup(uint32_t group) const {
    return group == 0 || group >= kDRAW_GROUPS || ((ulDisabledDrawGroup >> group) & 1u) == 0;
  }

  // The world placement of a bone's default matrix: the identity for an exact identity, else
  // its inverse (identity rotation for a determinant not above 2^-23 in magnitude).
  static _sSerial::_sMatrix34 placementOf(const _sSerial::_sMatrix34& mtxDefault);
};
