// cSimpleCarSelector: a developer panel (the tab "car" on the renderer debugger's top control)
// that picks a maker, a car and a body colour from the car database, shows every parts set and
// part of the car as a check box (the fitted ones checked, by the rules of the parts list
// builder; a part whose model files are missing is shown but cannot be checked), and picks an
// event sticker for each of the four event-sticker slots. Its owner polls it every frame: the
// choice when "load car" is released, the fitted parts and stickers when "change parts" is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/devtools/PartsListBuilder.h"

class cButtonUI;
class cCheckBoxListUI;
class cListBoxUI;
class cRadioButtonUI;
class cTabUI;
class _sSceneManager;
struct cCarSpec;

class cSimpleCarSelector {
public:
  static constexpr int32_t kStickerSlots = 4;
  static constexpr uint32_t kNoSticker = 255;
  // The parts makers the sticker choice looks at.
  static constexpr int32_t kStickerMakersMax = 255;

  // A sticker of the choice: its name, its id and where it is shown.
  struct sNamedObj {
    const char* pszName;
    int32_t slID;
    int32_t slOrder;
  };
  // Ascending display order.
  struct SortFunctor {
    bool operator()(const sNamedObj& a, const sNamedObj& b) const { return a.slOrder < b.slOrder; }
  };

  cSimpleCarSelector() = default;
  ~cSimpleCarSelector();
  cSimpleCarSelector(const cSimpleCarSelector&) = delete;
  cSimpleCarSelector& operator=(const cSimpleCarSelector&) = delete;

  // The panel when ui is true; the parts list builder always.
  void initialize(bool ui);
  void destroy();
  void update();
  void draw(_sSceneManager*) {}

  cTabUI* getTabUI() const { return pTab; }
  uint32_t getMakerID() const;
  uint32_t getCarIndex() const;
  uint32_t getBodyColorIndex() const;
  bool isOnLoadCar() const;
  bool isOnChangeParts() const;
  // The sticker id of slot 0 to 3 (255 = none).
  uint32_t getSelectedSticker(int32_t slot) const;
  // The builder's list: the caller keeps it.
  std::unique_ptr<uint16_t[]> getSelectedPartsList() const;
  // The car record's car, parts, colour and stickers shown.
  void initializePartsList(const cCarSpec* spec);
  // Whether every resource file of the listed parts (sets through their members) exists.
  bool isAvailableParts(unsigned short carCode, const unsigned short* list,
                        size_t capacity = cPartsListBuilder::kToTheEnd) const;
  bool isAvailableParts(unsigned short carCode, unsigned short id) const;
  void updateCarListBox();
  void updateBodyColorListBox();
  void updatePartsCheckBoxList();

  cButtonUI* getLoadCarButton() const { return pLoadCar; }
  cButtonUI* getChangePartsButton() const { return pChangeParts; }
  cListBoxUI* getMakerListBox() const { return pMakerList; }
  cListBoxUI* getCarListBox() const { return pCarList; }
  cListBoxUI* getColorListBox() const { return pColorList; }
  cCheckBoxListUI* getPartsList() const { return pPartsList; }
  cRadioButtonUI* getStickerSlotRadio() const { return pStickerSlot; }
  cRadioButtonUI* getStickerRadio() const { return pSticker; }
  const cPartsListBuilder* getBuilder() const { return pBuilder.get(); }
  unsigned short getCarCode() const { return usCarCode; }

  // The label of a part without a valid parts maker.
  static const char* const kInvalidMakerText;

private:
  void initializeUI();
  void fillStickers();
  // The sets being tested are open: a set within itself is not tested again.
  bool available(unsigned short carCode, const unsigned short* list, size_t capacity,
                 std::vector<uint16_t>& open) const;

  cTabUI* pTab = nullptr;  // owns the controls
  cButtonUI* pLoadCar = nullptr;
  cButtonUI* pChangeParts = nullptr;
  cListBoxUI* pMakerList = nullptr;
  cListBoxUI* pCarList = nullptr;
  cListBoxUI* pColorList = nullptr;
  cCheckBoxListUI* pPartsList = nullptr;
  cRadioButtonUI* pStickerSlot = nullptr;
  cRadioButtonUI* pSticker = nullptr;
  std::unique_ptr<cPartsListBuilder> pBuilder;
  unsigned short usCarCode = 0;
  uint32_t aulSticker[kStickerSlots] = {kNoSticker, kNoSticker, kNoSticker, kNoSticker};
};
