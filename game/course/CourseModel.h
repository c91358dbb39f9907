// cCourseModel: the drawable course of one race for one direction, time of day and weather.
// `initialize` asks the model's storage for the condition's scene databases (loaded
// asynchronously), loads the tree and cull-tree paths, the path indexer, the mini-map, the tone
// adjuster and the shader configuration; `createPolling` then builds for about 15 ms a frame:
// it waits for the storage, creates the sub-models once (`onEndLoad`: course pieces for the main
// view and the back mirror, shadow caster, skies, reflections, mountains, trees, galleries,
// diffuse map, road luminance) and polls their own builders until every one has finished. Once
// built, `update`, `draw` and `tick` run every frame.
//
// Course word: bits 28-31 the direction (0 forward; any other value reverse), 24-27 the weather
// and 20-23 the time of day (each 0, or any other value for rain and night), so the condition
// record is always one of the four of the course table.
//
// Owners other than the course (menu backdrops, viewers) pass no path, start 0, no mini-map and
// no collision: their models have no path indexer, tone adjuster, mini-map or luminance mesh.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/course/CourseCondition.h"
#include "game/course/seam/CourseModel.h"
#include "game/renderer/ShaderOptions.h"
#include "game/scenery/seam/ToneCourseModel.h"
#include "game/util/Arith.h"

class cCourseCollision;
class cCourseData;
class cCourseObject;
class cCourseObjectEx;
class cLuminanceMesh;
class cNavimap;
class cPathGalleryObject;
class cPathIndexer;
class cPathTreeObjectEx;
class cPathUtil;
class cResourceStorageCrs;
class cShadowCourseObject;
namespace _sSerial {
class _sSceneDatabase;
class _sState;
}  // namespace _sSerial
namespace SerialPathEvent {
class cToneAdjuster;
}
namespace SerialShaderConfig {
class cShaderConfigBlender;
}

class cCourseModel : public iCourseModel, public iToneCourseModel {
public:
  enum MODEL_ID : int32_t {
    MODEL_SPECULAR = 0,
    MODEL_MIRRORED = 1,
    MODEL_SKY = 2,
    MODEL_GALLERY = 3,
    MODEL_MOUNTAIN = 4,
    MODEL_LUMINANCE = 5,
    MODEL_MAX = 6,
  };

  // The condition record's file slots the model reads (cCourseData::kEnvironmentKey order).
  enum FILE_SLOT : int32_t {
    kFILE_MODEL = 0,
    kFILE_LOWEST_MODEL = 1,
    kFILE_SPECULAR_MODEL = 2,
    kFILE_DETAILED_SKY_MODEL = 3,
    kFILE_SPECULAR_SKY_MODEL = 4,
    kFILE_MOUNTAIN_MODEL = 5,
    kFILE_MIRRORED_MODEL = 6,
    kFILE_DIFFUSE_MAP = 7,
    kFILE_MIRRORED_SKY_MODEL = 8,
    kFILE_TREE_MODEL = 9,
    kFILE_GALLERY_MODEL = 10,
    kFILE_TONE = 11,
    kFILE_SHADER_CONFIG = 12,
  };

  // Shader option keys of the course driver's night and rain versions.
  static constexpr uint32_t kOptionNight = 512;
  static constexpr uint32_t kOptionRain = 513;
  // Each build poll asks for no further step once this many milliseconds have passed.
  static constexpr uint32_t kPollBudgetMs = 14;
  // The budget each build step is given.
  static constexpr uint32_t kStepBudgetMs = 15;
  // The record's course type of courses driven in laps (path indices wrap).
  static constexpr int32_t kCircuitCourseType = 3;

  cCourseModel();
  ~cCourseModel() override;
  cCourseModel(const cCourseModel&) = delete;
  cCourseModel& operator=(const cCourseModel&) = delete;

  // Releases everything but the record, the centre path, the path position, the draw modes, the
  // enables, the draw groups and the culling flag.
  virtual void destroy();

  // iCourseModel
  void initialize(const cCourseData* record, const cPathUtil* centerPath, uint32_t courseId, int32_t startPoint,
                  bool withMiniMap, cCourseCollision* collision) override;
  // Builds for about 15 ms; true only when the build had finished before this call.
  bool createPolling() override;
  // One build step within the budget (ms); true once everything is built.
  bool createPollingSub(uint32_t budgetMs);
  // Creates the sub-models from the loaded databases of the condition record.
  void onEndLoad();
  void tick() override;
  void update() override;
  void draw() override;
  // Loads the condition's diffuse map into the renderer again.
  void reset() override;
  void loadShaderConfig(bool immediate) override;

  // The storage's database of the file name of the course record (archive rule applied); null
  // for an empty name, without a storage or when it did not load.
  _sSerial::_sSceneDatabase* getSceneDatabase(const char* fileName) const;

  // iToneCourseModel
  SerialPathEvent::cToneAdjuster* getToneAdjuster() override { return _pToneAdjuster; }
  bool serializeToneAdjuster() const override;
  bool deserializeToneAdjuster() override;

  SerialShaderConfig::cShaderConfigBlender* getShaderConfigBlender() const { return _pShaderConfigBlender; }
  cLuminanceMesh* getLuminanceMesh() const { return _pLuminanceMesh; }
  void setNaviLength(float length);
  bool serializeShaderConfigBlender() const;
  bool deserializeShaderConfigBlender();
  // Both files exist and the first was modified more than margin seconds after the second.
  static bool isNewer(const char* first, const char* second, uint32_t marginSeconds);

  // Drawing switches.
  void setEnableDraw(MODEL_ID id, bool enable);
  bool getEnableDraw(MODEL_ID id) const;
  // The requested mode (a cCourseObjectEx::DRAW_MODE), applied by the next update.
  void setDrawMode(uint32_t mode);
  uint32_t getDrawMode() const;
  // Applies the requested mode at once through the scene database holders.
  void updateDrawMode();
  void setEnableCulling(bool enable);
  // Draw groups of the course pieces (cCourseObjectEx): a disabled group's pieces are not drawn
  // in any view until it is enabled again; group 0 and groups from 32 on cannot be disabled.
  // Kept across destroy and applied to the pieces when they are built.
  void setEnableDrawGroup(uint32_t group, bool enable);
  bool isEnableDrawGroup(uint32_t group) const;
  void setDrawFlagCourse(bool high, bool middle);
  void setDrawFlagTrees(bool high, bool middle, bool lowest);
  // "bgV" states of the database become "bgVN"; nothing for null.
  static void toCheapShading(_sSerial::_sSceneDatabase* database);

  // Block choices of the reflection passes.
  struct sBlockRun {
    uint32_t ulStart = 0;
    uint32_t ulCount = 0;
  };
  // The road-reflection blocks around the current block: 3 from one block behind when looking
  // into the near end of the block with blocks on both sides (or on a circuit), else 2 from the
  // current one.
  static sBlockRun selectMirroredBlocks(uint32_t blockIndex, float fraction, int32_t step, uint32_t blockNumber,
                                        bool circuit);
  // A path point index wrapped (circuit) or clamped into 0 .. pointNumber - 1.
  static int32_t rangePathIndex(int32_t index, int32_t pointNumber, bool circuit);
  // A path indexer exists and the camera's path position is at least 0.
  bool isOnPath() const;
  bool isCircuit() const;
  // The index and covered fraction of the block at the path position; 0 and 0 off the path.
  void getBlock(float pathPosition, uint32_t& blockIndex, float& fraction) const;
  // Where the galleries are seen from: the main view's camera, or the car reflection's camera
  // while the main channel shows the in-car view (its blend target while blending).
  _sSerial::_sVector3d getGalleryViewer() const;

  // The condition record's file name of a slot ("" without a record).
  const char* conditionFile(FILE_SLOT slot) const;

  const cCourseData* _pCourseData;
  cResourceStorageCrs* _pResourceStorage;
  cShadowCourseObject* _pscoShadow;
  cCourseObject* _pMirrored;
  cCourseObject* _pMirroredSky;
  cCourseObject* _pSky;
  cCourseObject* _pSpecularSky;
  cCourseObject* _pSpecular;
  cCourseObjectEx* _pMountain;
  const cPathUtil* _pPath;
  std::vector<cPathUtil*> _vpTreePath;
  std::vector<cPathUtil*> _vpCullTreePath;
  cPathIndexer* _pIndexer;
  cPathTreeObjectEx* _pPathTreeObject;
  cPathTreeObjectEx* _pPathTreeObjectBM;
  cPathGalleryObject* _pPathGalleryObject;
  cCourseObjectEx* _pNormal;
  cCourseObjectEx* _pNormalBM;
  cNavimap* _pNavimap;
  bool _bCreatedObject;
  bool _bCompleted;
  cLuminanceMesh* _pLuminanceMesh;
  float _fPathPosition;
  SerialPathEvent::cToneAdjuster* _pToneAdjuster;
  SerialShaderConfig::cShaderConfigBlender* _pShaderConfigBlender;
  bool _bEnableCulling;
  cArith::cFrustum _cFrustum;
  int32_t _lSpecularPathIndex;
  int32_t _lDirection;
  COURSE_WEATHER _eWeather;
  COURSE_TIME _eTime;
  const cCourseCollision* _pCollision;
  tShaderOptions _mShaderConfig;
  std::map<_sSerial::_sState*, _sSerial::_sState*> _mNightTreeClone;
  std::map<_sSerial::_sState*, _sSerial::_sState*> _mTreeClone;
  uint32_t _uAppliedDrawMode;
  uint32_t _uDrawMode;
  bool _abEnableDraw[MODEL_MAX];
  // Bit n set: draw group n disabled.
  uint32_t _ulDisabledDrawGroup;

  // The course maker the course calls (installed by the course module).
  static iCourseModel* make();
};
