// seqCarViewerManager: the developer sequence in front of the car viewer. The developer picks
// a car maker, then one of its cars, and the manager starts the car viewer for it as its
// child; when the viewer ends with Escape the manager is back at the maker step, and Escape
// there ends the manager. Its lists print nothing of their own: the viewer is what is looked at.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

// The maker and car lists: their items own copies of their texts; the listing writes nothing.
class CarViewerMakerSelector : public tSelector<char> {
public:
  ~CarViewerMakerSelector() override;
  int32_t putList(long x, long y, const char* title, bool active) const override;
};

class CarViewerCarSelector : public tSelector<char> {
public:
  ~CarViewerCarSelector() override;
  int32_t putList(long x, long y, const char* title, bool active) const override;
};

class seqCarViewerManager : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_MAKER = 0,
    kPHASE_CAR = 1,
    kPHASE_VIEWER = 2,
  };
  static constexpr uint32_t kBUTTON_UP = 0x2000;
  static constexpr uint32_t kBUTTON_DOWN = 0x4000;
  static constexpr uint32_t kBUTTON_DECIDE = 0x10 | 0x1;

  seqCarViewerManager() = default;
  ~seqCarViewerManager() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onDraw(void* arg) override;
  void onUpdate(void*) override {}
  void onExit(void* arg) override;

  static CarViewerMakerSelector* getMakerSelector() { return s_pMakerSelector; }
  static CarViewerCarSelector* getCarSelector() { return s_pCarSelector; }

  int32_t slMaker = 0;
  int32_t slCar = 0;

private:
  void buildCarList();
  void startViewer();

  static CarViewerMakerSelector* s_pMakerSelector;
  static CarViewerCarSelector* s_pCarSelector;
};
