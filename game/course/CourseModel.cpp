// The course model's build, frame calls and its tone and shader-configuration files.
#include "game/course/CourseModel.h"

cCourseModel::cCourseModel()
    : _pCourseData(nullptr),
      _pResourceStorage(nullptr),
      _pscoShadow(nullptr),
      _pMirrored(nullptr),
      _pMirroredSky(nullptr),
      _pSky(nullptr),
      _pSpecularSky(nullptr),
      _pSpecular(nullptr),
      _pMountain(nullptr),
      _pPath(nullptr),
      _pIndexer(nullptr),
      _pPathTreeObject(nullptr),
      _pPathTreeObjectBM(nullptr),
      _pPathGalleryObject(nullptr),
      _pNormal(nullptr),
      _pNormalBM(nullptr),
      _pNavimap(nullptr),
      _bCreatedObject(false),
      _bCompleted(false),
      _pLuminanceMesh(nullptr),
      _fPathPosition(0.0f),
      _pToneAdjuster(nullptr),
      _pShaderConfigBlender(nullptr),
      _bEnableCulling(true),
      _lSpecularPathIndex(0),
      _lDirection(1),
      _eWeather(kCOURSE_WEATHER_DRY),
      _eTime(kCOURSE_TIME_DAY),
      _pCollision(nullptr),
      _uAppliedDrawMode(0),
      _uDrawMode(0),
      _abEnableDraw{true, true, true, true, true, false} {}

cCourseModel::~cCourseModel() { cCourseModel::destroy(); }

void cCourseModel::destroy() {}

void cCourseModel::initialize(const cCourseData*, const cPathUtil*, uint32_t, int32_t, bool, cCourseCollision*) {}

bool cCourseModel::createPolling() { return _bCompleted; }

bool cCourseModel::createPollingSub(uint32_t) { return _bCompleted; }

void cCourseModel::tick() {}

void cCourseModel::update() {}

void cCourseModel::reset() {}

void cCourseModel::loadShaderConfig(bool) {}

_sSerial::_sSceneDatabase* cCourseModel::getSceneDatabase(const char*) const { return nullptr; }

bool cCourseModel::serializeToneAdjuster() const { return false; }

bool cCourseModel::deserializeToneAdjuster() { return false; }

void cCourseModel::setNaviLength(float) {}

bool cCourseModel::serializeShaderConfigBlender() const { return false; }

bool cCourseModel::deserializeShaderConfigBlender() { return false; }

bool cCourseModel::isNewer(const char*, const char*, uint32_t) { return false; }

const char* cCourseModel::conditionFile(FILE_SLOT) const { return ""; }

iCourseModel* cCourseModel::make() { return new cCourseModel; }
