// cCarPartsShopDataCheckController: the developer panel ("ShopDataChecker") with which the shop
// data of every car is reviewed. The developer picks a car, flips through its tuning entries by
// category ("tune"), its shop parts by shop tab ("aero") and its body colours ("color"), and
// places the shop's display model with rotation, scale and translation sliders. The panel only
// offers the lists and reports the choices: the owner polls it every frame, rebuilds the car
// when getCarID changes (and calls arrange for it), loads the tuning model of a changed tuning
// id and aims its camera by the selected shop tab. A change is reported for one frame.
//
// Two texts of each tuning entry are patterns of the table with one string placeholder: the
// list shows them with that placeholder replaced by "XX", the rest copied as it stands (a
// table's text is never used as a format).
#pragma once

#include <cstdint>
#include <string>

class cCarData;
class cCarTuning;
class cNullUI;
class cRadioButtonUI;
class cSliderUI;
class cTabUI;
class _sSceneManager;

class cCarPartsShopDataCheckController {
public:
  static constexpr int32_t kTuningCategories = 5;
  static constexpr int32_t kShopTabs = 18;
  static constexpr int32_t kBuiltTabs = 11;
  static constexpr uint16_t kNoPart = 0xFFFF;
  static constexpr uint16_t kNoTuning = 0x00FF;
  static constexpr int32_t kFirstShopTab = 2;

  static const char* const s_szTuningCategory[kTuningCategories];
  static const char* const s_szShopTab[kShopTabs];
  // The shop tabs that get a page, in page order.
  static const int32_t s_aBuiltTab[kBuiltTabs];

  cCarPartsShopDataCheckController() = default;
  virtual ~cCarPartsShopDataCheckController();
  cCarPartsShopDataCheckController(const cCarPartsShopDataCheckController&) = delete;
  cCarPartsShopDataCheckController& operator=(const cCarPartsShopDataCheckController&) = delete;

  virtual void initialize(unsigned short carId);
  virtual void destroy();
  virtual void update();
  virtual void draw(_sSceneManager*) {}
  // The tune, aero and colour tabs rebuilt for the car (null: empty lists).
  void arrange(const cCarData* car);

  unsigned short getCarID() const;
  unsigned short getChangedPartsID() const { return usChangedPartsID; }
  unsigned short getChangedTuningID() const { return usChangedTuningID; }
  int32_t getSelectedTabNumber() const { return slSelectedTab; }
  float getRotX() const;
  float getRotY() const;
  float getRotZ() const;
  // The display model's scale (the "sclale" slider), then the two translations ("trsX", "trsY").
  float getTrsX() const;
  float getTrsY() const;
  float getTrsZ() const;
  unsigned short getSelectedBodyColor() const { return usBodyColor; }
  void setSelectedBodyColor(unsigned short colour) { usBodyColor = colour; }
  int32_t getTuningCategory() const { return slTuningCategory; }

  cNullUI* getRoot() const { return pRoot; }
  cTabUI* getCarSelectorTab() const { return pCarTab; }
  cRadioButtonUI* getCarList() const { return pCarList; }
  cTabUI* getTuneTab() const { return pTuneTab; }
  cRadioButtonUI* getTuneList(int32_t category) const;
  cTabUI* getAeroTab() const { return pAeroTab; }
  cRadioButtonUI* getPartsList(int32_t shopTab) const;
  cTabUI* getColorTab() const { return pColorTab; }
  cRadioButtonUI* getColorList() const { return pColorList; }

  // The list text and parameter of a tuning entry of the category.
  static std::string tuningText(const cCarTuning& entry, int32_t category, uint16_t& param);
  // A table pattern with its first "%s" replaced by "XX", everything else as it stands.
  static std::string fillPattern(const char* pattern);

private:
  void reset();
  float sliderValue(const cSliderUI* slider) const;
  void clearTab(cTabUI* tab);

  cNullUI* pRoot = nullptr;  // owns the tabs
  cTabUI* pCarTab = nullptr;
  cRadioButtonUI* pCarList = nullptr;
  cSliderUI* pRotX = nullptr;
  cSliderUI* pRotY = nullptr;
  cSliderUI* pRotZ = nullptr;
  cSliderUI* pScale = nullptr;
  cSliderUI* pTrsX = nullptr;
  cSliderUI* pTrsY = nullptr;
  cTabUI* pTuneTab = nullptr;
  cNullUI* apTunePage[kTuningCategories] = {};
  cRadioButtonUI* apTuneList[kTuningCategories] = {};
  uint16_t ausTuningID[kTuningCategories] = {};
  cTabUI* pAeroTab = nullptr;
  cNullUI* apPartsPage[kShopTabs] = {};
  cRadioButtonUI* apPartsList[kShopTabs] = {};
  uint16_t ausPartsID[kShopTabs] = {};
  cTabUI* pColorTab = nullptr;
  cRadioButtonUI* pColorList = nullptr;
  unsigned short usCarID = 0;
  int32_t slTuningCategory = 0;
  int32_t slSelectedTab = kFirstShopTab;
  unsigned short usChangedPartsID = 0;
  unsigned short usChangedTuningID = 0;
  unsigned short usBodyColor = 0;
};
