// cCarSelector: the cars of the selection screens. Two display slots, the current car and the
// other car (the one fading out, or a colour preview), and two caches: a cCarResourceLoader of
// car files and a cCarModelFactory of built models, both keyed by the car id (maker << 8 |
// car); a colour preview model uses the car id | 0x80000000. Flipping to another car cross-fades
// the old one out through the blend pass; changing the colour of the shown car sweeps the new
// colour over the old with a shrinking box (the "borer" wipe, the BORED pass). Optionally a
// course is shown as a backdrop. The owning screen calls once per frame pumpRequest, the
// changers for what the player points at, setColor when a colour is chosen, update with the
// placement and draw while drawing; setRenderingConfig and resetRenderingConfig switch the
// renderer into the selection set-up and back. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/app/seam/CarModel.h"

class cCarModelFactory;
class cCarResourceLoader;
class cCarState;
class cNumberPlate;
class cResourceStorage;
class iCourseModel;
class _sModel;
struct cCarSpec;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cCarSelector {
public:
  // The preview model's key bit.
  static constexpr uint32_t kPreviewKeyBit = 0x80000000u;
  // The backdrop's course id: the record index with the reverse bit, weather and time 0.
  static constexpr uint32_t kBackdropCourseIdBase = 0x10000000u;
  static const char kBorerDatabasePath[];  // "/BoringCube.zfo", below the car data root
  static const char kBorerShaderName[];    // "borer"
  // Counter steps per update.
  static constexpr uint8_t kBlendStep = 32;
  static constexpr uint8_t kBorerStep = 16;
  // A model that is not the car model stands this high above the placement.
  static constexpr float kDefaultShadowHeight = 0.5f;
  // Loading and building time per frame, in milliseconds.
  static constexpr unsigned long kPumpBudget = 10;

  struct sSlot {
    uint32_t ulKey = 0;
    uint32_t ulColor = 0;
    uint32_t ulSceneManagerID = 0;
    iCarModel* pModel = nullptr;  // one factory reference held
    cCarState* pState = nullptr;  // the factory's
  };

  cCarSelector() = default;
  ~cCarSelector() = default;
  cCarSelector(const cCarSelector&) = delete;
  cCarSelector& operator=(const cCarSelector&) = delete;

  // Caches of the given sizes; with a course name that the course database holds (by name),
  // its course model as the backdrop; the borer box from the car data.
  void initialize(unsigned long resourceSlots, unsigned long modelSlots, bool requestFlag, const char* courseName);
  void destroy();

  bool requestLoadResource(unsigned short carId, unsigned long priority, const cCarSpec* spec);
  // The loader's storage for the resource key (one loader reference, given back when the
  // factory makes nothing of it) into a new model of the model key.
  void requestCreateModel(unsigned long modelKey, unsigned long resourceKey, unsigned long ignored = 0);
  // The same on pCarStorage with the given spec; nothing without pCarStorage.
  void requestCreateModel(unsigned long modelKey, cCarSpec* spec, unsigned long ignored);
  void pumpRequest();
  // No model still building.
  bool isAvailable() const;

  void pumpCarChanger(unsigned short resourceKey, unsigned short modelKey);
  void pumpCarChanger(unsigned short ignored, unsigned short modelKey, cCarSpec* spec);
  void pumpColorChanger(unsigned short resourceKey, unsigned short modelKey);
  void pumpColorChanger(unsigned short resourceKey, unsigned short modelKey, cCarSpec* spec);
  bool setColor(unsigned short carId, unsigned long color);
  void resetColor();
  void resetColorIndex(unsigned long color);
  void fadeout();
  bool setNumberPlate(const cNumberPlate* plate);

  void update(const _sSerial::_sMatrix34& placement, bool release);
  void draw();

  static void setRenderingConfig();
  static void resetRenderingConfig();

  // The BORED pass's packet-list-begin callback.
  static void _onDrawWipingBorer(void* selector);
  void onDrawWipingBorer();

  // The player's team sticker for new models: the current session's player's, else none.
  static _sSerial::_sTexture* getPlayerTeamStickerTexture();

  const sSlot& getCurrentSlot() const { return current; }
  const sSlot& getOtherSlot() const { return other; }
  uint8_t getBlendWipeCounter() const { return ucBlendWipeCounter; }
  uint8_t getBorerWipeCounter() const { return ucBorerWipeCounter; }
  cCarResourceLoader* getResourceLoader() const { return pResourceLoader; }
  cCarModelFactory* getModelFactory() const { return pModelFactory; }
  iCourseModel* getCourseModel() const { return pCourseModel; }
  _sModel* getBorerModel() const { return pBorerModel; }
  const _sSerial::_sMatrix34& getBorerWorldMatrix() const { return borerWorldMatrix; }

  // Set by the owners between initialize and use.
  cResourceStorage* pCarStorage = nullptr;  // not owned
  uint8_t ucBlendWipeStart = 0;
  uint8_t ucBorerWipeStart = 0;

private:
  enum CHANGE : int32_t { kCHANGE_BY_LOADER, kCHANGE_BY_SPEC };
  void pumpCarChanger(unsigned short resourceKey, unsigned short modelKey, cCarSpec* spec, CHANGE how);
  void pumpColorChanger(unsigned short resourceKey, unsigned short modelKey, cCarSpec* spec, CHANGE how);
  // The factory's refusal or eviction after a request: an evicted model's loader reference goes.
  void afterCreate(bool evicted, uint32_t evictedKey);
  // The current slot into the other slot (scene manager 7, shadow slot 1).
  void moveCurrentToOther();
  void releaseSlot(sSlot& slot);
  void swapSlots();
  void resetColorTo(unsigned long color);
  static void post(iCarModel* model, iCarModel::COMMAND_ID command, unsigned long value);
  // The car model's own where the factory made one (the race modules' creator may make other
  // models): its queue run dry, its ground clearance.
  static void processAllCommands(iCarModel* model);
  static float shadowHeightOf(const iCarModel* model);

  cCarResourceLoader* pResourceLoader = nullptr;  // owned
  cCarModelFactory* pModelFactory = nullptr;      // owned
  sSlot current;
  sSlot other;
  uint8_t ucBlendWipeCounter = 0;
  uint8_t ucBorerWipeCounter = 0;
  _sSerial::_sSceneDatabase* pCubeDatabase = nullptr;  // owned
  _sModel* pBorerModel = nullptr;                      // owned
  _sSerial::_sMatrix34 borerWorldMatrix = _sSerial::_sMatrix34::unit;
  bool bRequestFlag = false;
  iCourseModel* pCourseModel = nullptr;  // owned
};
