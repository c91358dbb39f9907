// cCarModel: the drawable car. It is built from a car's record (cCarSpec) in steps queued as
// build commands and run one per frame while loading (or all at once), so a car can load while
// a race or a screen keeps running: the resources, the render tree and part objects, the
// plate and inspection-sticker textures, stickers and colours, the road reflection, the car
// specular model, the shadow under the car and the headlight projector. Every frame the owner
// hands it the car's state to move the tree and animate the lamps, then draws it.
//
// The unit is split by topic: CarModel.cpp (construction, create, destroy, the ratios),
// CarModel_commands.cpp (the build queue), CarModel_resources.cpp (the file list, parts,
// colours, stickers, plate, caching and combining), CarModel_draw.cpp (update, draw, switches).
//
// The members are public: the race lighter, the cut-scene cars, the result screen and the
// photo captor write the switches without setters directly, and the cloned model and the
// selector read the built objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/app/seam/CarModel.h"
#include "game/course/CourseCondition.h"
#include "game/renderer/ShaderOptions.h"

class cApproximateShadow;
class cCommandQueue;
class cCarBuilder;
class cCarObject;
class cCarObjectCombiner;
class cCarTireModel;
class cMaterial;
class cModelObject;
class cMOTTexture;
class cNumberPlateTexture;
class cPartsTexture;
class cProjectionLight;
class cRenderNullNode;
class cResourceList;
class cResourceStorage;
class cShadowCarObjectCombiner;
class cTextureCombiner;
class iRenderNode;
class _sCamera;
namespace _sSerial {
class _sState;
}  // namespace _sSerial

class cCarModel : public iCarModel {
public:
  // Head-lamp cones, yellow or blue, for a dry or a wet course; appended to the car data root.
  static const char s_szConeYellowDryModelPath[];   // "/LIGHT/LightConeYellowDry.zfo"
  static const char s_szConeYellowRainModelPath[];  // "/LIGHT/LightConeYellowRain.zfo"
  static const char s_szConeBlueDryModelPath[];     // "/LIGHT/LightConeBlueDry.zfo"
  static const char s_szConeBlueRainModelPath[];    // "/LIGHT/LightConeBlueRain.zfo"

  // Part categories (the high byte of a part id) with sort groups of their own.
  static constexpr uint8_t s_ucWindowPartsCategoryID = 0x85;
  static constexpr uint8_t s_ucStickerPartsCategoryID = 0x88;
  static constexpr uint8_t s_ucDecalPartsCategoryID = 0x8A;
  static constexpr uint8_t s_ucDoorVisorCategoryID = 0x8E;
  static constexpr uint8_t s_ucRoofPartsCategoryID = 0x90;

  // Object categories the build treats specially.
  static constexpr uint16_t kCATEGORY_AERO_SET = 0x8880;
  static constexpr uint16_t kCATEGORY_EVENT_STICKER = 0x9B01;
  static constexpr uint16_t kCATEGORY_NUMBER_PLATE = 0xF800;
  static constexpr uint16_t kCATEGORY_NUMBER_PLATE_REAR = 0xF801;
  static constexpr uint16_t kCATEGORY_MOT = 0xF802;
  static constexpr uint8_t kCATEGORY_MUFFLER = 0x7C;
  static constexpr uint8_t kCATEGORY_PERSON = 0xA5;
  static constexpr uint8_t kCATEGORY_PERSON_2 = 0xA6;
  static constexpr uint8_t kCATEGORY_RETRAC_LAMP = 0x50;

  // Files below the car data root.
  static const char s_szMirroredCarPath[];   // "/MirroredCar.zfo"
  static const char s_szSpecularCarPath[];   // "/SpecularCar.zfo"
  static const char s_szCarShadowPath[];     // "/CarShadow.zfo"
  static const char s_szLightMapBluePath[];  // "/LIGHT/LightMapBlue.zfo"
  static const char s_szLightMapYellowPath[];  // "/LIGHT/LightMapYellow.zfo"
  // Node names the build looks for.
  static const char s_szRetracLightNodeName[];    // "<opener>"
  static const char s_szMufflerEffectPrefix[];    // "Locator_Muffler_Effect"
  static const char s_szTeamStickerDummyName[];   // "Tx_cmn_teamST_dummy"

  // The build queue's capacity and the size of a colour file name (terminator included):
  // a longer name gives no file.
  static constexpr uint32_t kCommandQueueSize = 96;
  static constexpr size_t kResourceNameSize = 256;
  static constexpr uint8_t kNoEventSticker = 255;
  // The renderer's projected-light slots; a slot number past them reaches no light.
  static constexpr uint32_t kProjLightSlots = 2;
  // Bit 4 of a colour's kind word: the dark sticker shade.
  static constexpr uint32_t kCOLOR_FLAG_DARK = 0x10;

  enum LOADING_STATE_ID : int32_t {
    kLOADING_STATE_ID_NONE = 0,
    kLOADING_STATE_ID_LOADING = 1,
    kLOADING_STATE_ID_COMPLETED = 2,
  };

  // The build commands (the race core's table, shared with iCarModel).
  using COMMAND_ID = iCarModel::COMMAND_ID;

  enum RENDER_MODE_ID : int32_t {
    kRENDER_MODE_ID_ALL = 0,
    kRENDER_MODE_ID_WINDOW_ONLY = 1,
    kRENDER_MODE_ID_WITHOUT_WINDOW = 2,
  };

  // The headlight projector's placement and lens.
  struct sProjLight {
    float tilt = 0.43633f;  // radians, 25 degrees
    float offsetX = 0.0f;
    float offsetY = 2.5f;
    float offsetZ = 0.0f;
    float fov = 1.0472f;    // radians, 60 degrees
    float aspect = 2.8f;
    float nearClip = 0.5f;
    float farClip = 6.0f;
  };

  explicit cCarModel(const cCarSpec* spec);
  ~cCarModel() override;
  cCarModel(const cCarModel&) = delete;
  cCarModel& operator=(const cCarModel&) = delete;

  // ---- creation and the build queue ----
  // storage (a cResourceStorage, may be null) is used as the model's external storage and
  // never freed; userTeamSticker may be null.
  void create(long projLightIndex, unsigned long shadowMap, bool paint, bool allColors, bool loadNow,
              void* storage, _sSerial::_sTexture* userTeamSticker, unsigned short baseSortGroup,
              bool cacheShapes) override;
  void setCarSpec(const cCarSpec* carSpec) override { spec = carSpec; }
  // Appends a command; a full queue is first drained by update(null, false). Without a queue
  // (before create, after destroy) nothing is stored.
  void postCommand(COMMAND_ID command, unsigned long param, long param2) override;
  // Runs the oldest command: true when the queue was empty or the command finished (removed),
  // false when it must run again (it stays at the head).
  bool processCommand();
  void processAllCommands();
  // The first step of every update: while loading, one command runs; once loaded, commands run
  // until the queue is empty or one stays queued. False when commands remain while loading,
  // so update must do nothing else.
  bool runBuildCommands();
  bool isCompletedLoading() const override { return loadingState == kLOADING_STATE_ID_COMPLETED; }
  unsigned long getUnprocessedCommandNumber() const override;
  void onSetLoadingState(LOADING_STATE_ID state) { loadingState = state; }
  static const char* getCommandName(COMMAND_ID command);
  void createLightObj(COURSE_WEATHER weather);
  void destroyLightObj();
  void destroy() override;

  // ---- resources, parts, colours, stickers, plate, caching and combining ----
  static void createResourceList(const cCarSpec* spec, bool paintColor, bool allColors, bool specParts,
                                 bool extraModels, bool defaultParts, cResourceList* list);
  static void pickupResource(unsigned short carId, const unsigned short* parts, cResourceList* list);
  // Writes "<root>/COLOR/<name>.zfo" into out (kResourceNameSize bytes); false (out empty) for
  // an unknown car, a colour outside the car's list or a name that does not fit.
  static bool getBodyColorResourceName(unsigned short carId, long colorIndex, char* out);
  static bool getEventStickerResourceName(unsigned long stickerId, bool dark, std::string& out);

  void onCreatePartsObject();
  void onCreateSubObject();
  void onCreateUserTeamSticker();
  void onCreateColorMaterial(unsigned long colorIndex);
  virtual void onPaintColor(unsigned long colorIndex);
  bool onCacheAllResourceTextures(unsigned long budget);
  bool onCacheAllResourceShapes(unsigned long budget);
  void assignEventSticker(cCarObject* object, unsigned long colorIndex) const;
  void onChangeEventStricker(unsigned long colorIndex);
  void replaceNumberPlateTexture(cPartsTexture* texture);
  void resetNumberPlateTexture();
  void updateNumberPlate();
  bool combineCarObject(iTextureCombiner* textureCombiner) override;
  void cacheCombinedShapes() override;
  void enumShape(std::set<_sSerial::_sShape*>& shapes) override;
  bool isCustomMufflerEquipped() const override;
  cCarObject* findByCategory(unsigned short category) const;
  void destroyMaterial();

  // ---- update, draw and switches ----
  void update(const cCarState* state, bool snap) override;
  void draw() override;
  void drawSpecularObject(void* context) override;
  virtual void resetMaterial();
  void updateAttachedMaterial() override;
  void onSetShadowMapIndex(unsigned long slot);
  void setEnableWet(bool on);
  void setRenderMode(RENDER_MODE_ID mode);
  RENDER_MODE_ID getRenderMode() const { return renderMode; }
  void setStaticShadowDepthBias(signed char bias, float rate, float slope) override;
  void updateStaticShadow(const cCarState* state);
  bool isCarVisible(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& target) const;
  bool isConeVisible(const _sSerial::_sVector3d& eye) const;
  void calcAABB(_sSerial::_sVector3d& min, _sSerial::_sVector3d& max) const override;
  float getHeadLightOpacity() const { return headLightOpacity; }
  float getBrakeLampOpacity() const { return brakeLampOpacity; }
  uint32_t getShadowMapIndex() const { return shadowMapIndex; }
  const sProjLight& getProjLight() const { return projLight; }
  void setProjLight(const sProjLight& light);
  _sCamera* getLightCamera() const;
  void forceHeadLightOff() override;
  void setRetracLightOpeningRate(float rate) { retracLightOpeningRate = rate; }
  void setDynamicMaterialOpacity(cCarObject* object, float brake, float head, float tail) const;

  void setEnableDrawBackMirrorModel(bool on) override { enableDrawBackMirrorModel = on; }
  bool isEnableDrawBackMirrorModel() const { return enableDrawBackMirrorModel; }
  void setEnableDrawMirroredModel(bool on) override { enableDrawMirroredModel = on; }
  bool isEnableDrawMirroredModel() const { return enableDrawMirroredModel; }
  void setEnableDrawPerson(bool on, bool force);
  bool isEnableDrawPerson() const { return enableDrawPerson; }
  void setEnableDrawShadow(bool on) override;
  void setEnableClipShadow(bool on) override { enableClipShadow = on; }
  bool isEnableClipShadow() const { return enableClipShadow; }
  void setEnableUnitaryShading(bool on) { enableUnitaryShading = on; }
  bool isEnableUnitaryShading() const { return enableUnitaryShading; }
  void setEnableCombinedObject(bool on) override { enableCombinedObject = on; }
  bool isEnableCombinedObject() const { return enableCombinedObject; }
  void setBrightness(unsigned long value) { brightness = static_cast<uint8_t>(value); }
  void setFogScale(unsigned long value) { fogScale = static_cast<uint8_t>(value); }

  // The renderer debug interface is never made in the cabinet build: these test its pointer.
  void addMaterialToDebugger();
  void removeMaterialFromDebugger();
  void addMaterialToDebugger(cModelObject* object, const char* name);
  void removeMaterialFromDebugger(cModelObject* object);

  // ---- iCarModel: what the race sets and reads ----
  void setTimeOfDay(uint32_t timeOfDay) override { courseTime = timeOfDay; }
  void setWeather(uint32_t weather) override { courseWeather = weather; }
  _sSerial::_sTexture* getStickerTexture() const override { return userTeamStickerTexture; }
  void setStickerTexture(_sSerial::_sTexture* texture) override { userTeamStickerTexture = texture; }
  // The race clears the car-specular camera switch while it updates the actors.
  uint8_t getUpdateFlag() const override { return enableCarSpecularCamera ? 1 : 0; }
  void setUpdateFlag(uint8_t flag) override { enableCarSpecularCamera = flag != 0; }

  // ---- members, in their order ----
  std::unique_ptr<cCarBuilder> builder;
  std::vector<cCarObject*> bodyObjects;       // owned
  std::vector<cCarObject*> coneLightObjects;  // owned
  std::vector<cCarObject*> plateLightObjects;  // owned
  std::unique_ptr<cCarTireModel> tireModel;
  std::unique_ptr<cRenderNullNode> root;
  std::vector<iRenderNode*> mufflerEffectNodes;  // not owned
  std::vector<iRenderNode*> lightEffectNodes;    // not owned
  std::vector<iRenderNode*> tailEffectNodes;     // not owned
  iRenderNode* retracLightNode = nullptr;        // not owned
  bool enableCombinedObject = true;
  std::unique_ptr<cCarObjectCombiner> bodyCombiner;
  std::unique_ptr<cCarObjectCombiner> extraCombiner;
  std::unique_ptr<cShadowCarObjectCombiner> shadowCombiner;
  std::unique_ptr<cShadowCarObjectCombiner> extraShadowCombiner;
  const cCarSpec* spec = nullptr;  // not owned
  _sSerial::_sMatrix34 matrix;
  uint16_t baseSortGroup = 0;
  uint32_t shadowMapIndex = 0;
  float brakeLampOpacity = 0.0f;
  float brakeLampTimer = 0.0f;
  float headLightOpacity = 0.0f;
  tShaderOptions optionMap;
  bool enableDrawBackMirrorModel = false;
  bool enableDrawMirroredModel = false;
  bool enableDrawCarSpecularMap = true;
  bool enableCarSpecularCamera = true;
  bool enableDrawStaticShadow = true;
  bool enableHeadLight = true;
  bool enableDrawPerson = true;
  bool enableDrawShadow = true;
  bool shadowSwitchChanged = true;
  bool enableClipShadow = false;
  bool enableUnitaryShading = false;
  uint8_t brightness = 255;
  uint8_t fogScale = 255;
  cApproximateShadow* approximateShadow = nullptr;  // owned
  cCarObject* mirroredModel = nullptr;              // owned
  cCarObject* specularModel = nullptr;              // owned
  float widthRatio = 1.0f;
  float lengthRatio = 1.0f;
  _sSerial::_sMatrix34 mirroredMatrix;
  _sSerial::_sMatrix34 specularMatrix;
  float shadowHeight = 0.5f;
  std::unique_ptr<cNumberPlateTexture> numberPlateTexture;
  std::unique_ptr<cMOTTexture> motTexture;
  _sSerial::_sTexture* userTeamStickerTexture = nullptr;  // not owned
  std::unique_ptr<cProjectionLight> projectionLight;
  sProjLight projLight;
  float retracLightOpeningRate = 0.0f;
  float retracLightMaxAngle = 0.0f;
  uint32_t projLightIndex = 0;
  uint32_t raisedSortGroup = 0;
  uint32_t courseTime = 0;
  uint32_t courseWeather = 0;
  float tailLampOpacity = 0.0f;
  bool enableWet = false;
  std::map<uint32_t, cMaterial*> colorMaterials;  // owned
  RENDER_MODE_ID renderMode = kRENDER_MODE_ID_ALL;
  cResourceStorage* storage = nullptr;  // owned unless externalStorage
  bool externalStorage = false;
  std::unique_ptr<cCommandQueue> commandQueue;
  std::set<_sSerial::_sTexture*> cachedTextures;
  std::set<cCarObject*> cachedObjects;
  std::set<_sSerial::_sShape*> cachedShapes;
  LOADING_STATE_ID loadingState = kLOADING_STATE_ID_NONE;
  // The caching commands' first run (gathering) is behind them.
  bool cachingTextures = false;
  bool cachingShapes = false;

  // The car data root of the car database ("" without one).
  static const char* carDataRoot();
  // The colour count of the car's record; 0 without a database or a record.
  static uint32_t colorCount(unsigned short carId);
  // Bit 4 of the colour's flags; false (the light shade) for a colour outside the list.
  static bool isDarkColor(unsigned short carId, unsigned long colorIndex);

protected:
  // create's step 11: the size ratios and shadow height against the reference car.
  void calcRatios();
  bool onWaitForLoadedResource(unsigned long budget);
  void onSetSceneManager(unsigned long id);
  void onSetBaseSortGroup(unsigned long sortGroup);
  void onSetEnableDrawPerson(bool on);
  void onCreateNumberPlateTexture();
  void onCreateMOTTexture();
};
