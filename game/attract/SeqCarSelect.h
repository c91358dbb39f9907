// seqCarSelect: a player picks a car for the garage: the maker, the car, its colour and the
// gearbox, each step against the top bar's countdown, which decides the cursor by itself when
// it runs out. The car under the cursor turns as a 3D model (cCarSelector) at the place the
// car-model screen's first module gives. When the gearbox is decided the car record is
// completed, goes into the player's garage with its number plate (cGarage::add with its parts),
// the car's rev cue plays and the sequence ends with its entry mode as result. Entry mode 2 (a
// car bought from the garage) also counts the choice in the bookkeeping and sets the team
// sticker word.
//
// Inputs, once per tick from the input driver's pressed word: previous 0x2000, next 0x4000
// (only previous when both are pressed), decide 0x10 or 0x1. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Sequence.h"
#include "game/attract/CarSelectLists.h"
#include "game/carmodel/NumberPlate.h"
#include "game/playerdata/CarSpec.h"

class cCarSelector;
class cCarDB;
class cGarage;
class cRawVostEffect;
class cResourceStorage;
class cVostCarSelectRival;
class cVostColorSelect;
class cVostEffect;
class cVostMissionSelect;
class VelkDataInst;

class seqCarSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LOAD = 1,
    kPHASE_MAKER = 2,
    kPHASE_CAR = 3,
    kPHASE_COLOR = 4,
    kPHASE_MISSION = 5,
    kPHASE_DECIDED = 7,
  };
  // The pressed bits read.
  static constexpr uint32_t kKeyPrevious = 0x2000;
  static constexpr uint32_t kKeyNext = 0x4000;
  static constexpr uint32_t kKeyDecide = 0x10 | 0x1;
  // The countdowns (seconds) and their warning seconds.
  static constexpr int32_t kMakerSeconds = 15;
  static constexpr int32_t kCarSeconds = 20;
  static constexpr int32_t kColorSeconds = 20;
  static constexpr int32_t kMissionSeconds = 10;
  static constexpr int32_t kWarnSeconds = 6;
  static constexpr uint32_t kLampMask = 0x83;
  static constexpr int32_t kPrefectures = 47;
  static constexpr int32_t kScreenRows = 8;
  // The five 2D packs.
  static constexpr const char* kPackCarModel = "Cnew020_Md_newcar_carmodel_m_R8";
  static constexpr const char* kPackCarType = "Cnew020_cartype_m_R8";
  static constexpr const char* kPackMaker = "Cnew010_make_m_R8";
  static constexpr const char* kPackColor = "CAR030_color_menu_m";
  static constexpr const char* kPackMission = "Cnew040_mission_m_R8";
  static constexpr const char* kColorPanel = "Cnew030_color_m_R8";
  static constexpr const char* kBackdrop = "Selector";
  // The scene managers of the model screens' blend and wipe copies.
  static constexpr long kSceneBlend = 7;
  static constexpr long kSceneBored = 9;
  // The headline captions of the steps.
  static constexpr int32_t kCaptionMaker = 9;
  static constexpr int32_t kCaptionCar = 10;
  static constexpr int32_t kCaptionColor = 11;
  static constexpr int32_t kCaptionMission = 12;

  explicit seqCarSelect(int32_t mode);
  ~seqCarSelect() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  uint16_t getFirstCarIndex(int32_t maker) const;
  uint16_t getNextCarIndex(int32_t maker, int32_t car) const;
  uint16_t getPreviousCarIndex(int32_t maker, int32_t car) const;
  void requestLoadResource(int32_t maker, int32_t car, uint32_t priority);
  void getNumberPlateInfo(uint16_t carId, cNumberPlate& plate);

  void tickMakerSelect();
  void tickCarSelect();
  void tickColorSelect();
  void tickMissionSelect();
  void tickCarDecided();
  void tickMakerSelect_VostChengeCarCursor(bool changed);
  void tickCarSelect_VostChengeCarCursor();

  // The car under the cursors (maker << 8 | car number), 0xFFFF while there is no car list.
  uint16_t carUnderCursor() const;
  // The onCreate preload priority of maker j of n: n/2 - min(j, n-1-j) - 1, unsigned.
  static uint32_t makerPreloadPriority(int32_t maker, int32_t makers);

  int32_t slEntryMode = 0;
  std::unique_ptr<MakerSelector> pMakerList;
  std::unique_ptr<CarSelector> pCarList;
  std::unique_ptr<ColorSelector> pColorList;
  std::unique_ptr<MissionSelector> pMissionList;
  std::unique_ptr<NumberAreaSelector> pAreaList;
  uint16_t usChosenCar = carselect::kNoCar;
  int32_t slPrefecture = 0;
  cNumberPlate plate;
  uint16_t usFrameCar = carselect::kNoCar;
  cCarSpec spec;
  std::unique_ptr<cCarSelector> pCarSelector;
  std::unique_ptr<cResourceStorage> pStorage;
  // The car-model pack: main, blend and wipe copies; the car-type pack: list and information;
  // the maker pack: rows, logo, car strip.
  std::unique_ptr<cRawVostEffect> pModelMain;
  std::unique_ptr<cRawVostEffect> pModelBlend;
  std::unique_ptr<cRawVostEffect> pModelWipe;
  std::unique_ptr<cRawVostEffect> pCarListScreen;
  std::unique_ptr<cRawVostEffect> pCarInfoScreen;
  std::unique_ptr<cVostCarSelectRival> pRival;
  std::unique_ptr<cRawVostEffect> pMaker1;
  std::unique_ptr<cRawVostEffect> pMaker2;
  std::unique_ptr<cRawVostEffect> pMaker3;
  std::unique_ptr<cVostColorSelect> pColorChips;
  std::unique_ptr<cVostEffect> pColorPanel;
  std::unique_ptr<cVostMissionSelect> pMissionPanel;

private:
  VelkDataInst* pack(const char* name) const;
  // The pressed word of this tick: previous wins over next.
  uint32_t pressed() const;
  bool decides(uint32_t keys) const;
  void startCountdown(int32_t seconds, int32_t caption);
  void warnIfRinging();
  // Preloads the car and its two neighbours at priorities 2, 1 and 0.
  void preloadAround(int32_t maker, int32_t car);
  bool hasCard() const;
  cGarage* garage() const;
  void release();
};
