// seqEventRanking: the result of the last event, shown before the time-attack rankings: on the
// result backgrounds the title and information line, the top ten on four panels turned on a
// timer (8, 5, 5, 5 s), the map of the event's kind and the winner's car standing on the
// background's first locator. It ends after the last panel, or on the parent's first signal
// (a later start replaces it): during loading once the load has completed, during the panels
// at once. Without the network service or an event it ends at once with 0.
//
// The ranker rows come from the event server: texts are copied bounded into the rows' own
// fields, a home-area code above 53 counts as 53, and a car the car database does not hold has
// an empty name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/zirn_color.h"
#include "game/app/Sequence.h"
#include "game/screens2d/VostAdvEventResult.h"
#include "game/screens2d/VostEffect.h"

class cCarSelector;
class cEventResult;
class cResourceStorage;
namespace _sSerial {
class _sTexture;
}

// The map of an event's kind: an effect that ends itself when it goes.
class cVostAdvEventResultMap : public cVostEffect {
public:
  explicit cVostAdvEventResultMap(const char* path) : cVostEffect(path) {}
  ~cVostAdvEventResultMap() override { destroy(); }
};

class seqEventRanking : public cSequence {
public:
  static constexpr const char* kResource = "A320_event_result_n_R8A";
  static constexpr const char* kMap0 = "A320_event_result_Map_0_n_R8";
  static constexpr const char* kMap1 = "A320_event_result_Map_1_n_R8";
  static constexpr int32_t kRankers = 10;
  static constexpr int32_t kFirstPanelMs = 8000;
  static constexpr int32_t kPanelMs = 5000;
  static constexpr int32_t kBackgroundStopMs = 1000;
  static constexpr size_t kCarNameSize = 128;
  static constexpr size_t kAreaNameSize = 32;
  static constexpr size_t kInfoSize = 128;
  static constexpr int32_t kLastAreaCode = 53;
  static constexpr int32_t kMaxDisplayNumber = 959999;
  static constexpr unsigned long kManager2D = 3;
  static constexpr long kMapManager = 7;
  // The flags word: bit 1 the category, bits 4-5 the kind.
  static constexpr uint16_t kFlagCategory = 0x02;
  static constexpr uint16_t kKindMask = 0x30;
  enum PHASE : int32_t { kPHASE_LOAD = 1, kPHASE_PANELS = 2, kPHASE_NONE = 3 };

  // One row's texts, owned by the sequence while the panels show them.
  struct sRowTexts {
    char name[32] = {};
    char car[kCarNameSize] = {};
  };

  seqEventRanking();
  ~seqEventRanking() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;
  bool parentSignalHandler(long sender, long signal, void* data) override;
  void makeName() override;

  // The rows' pieces (SeqEventRanking_rows.cpp).
  // Minutes x 100 000 + seconds x 1000 + ms; 959 999 from 10 minutes on; 0 for none.
  static int32_t displayNumber(int32_t ms);
  // The area group of a home-area code (codes above 53 count as 53).
  static int32_t areaGroup(int32_t code);
  // The home area's name as the panels show it (kHomeSize bytes): two areas abroad squeezed,
  // codes above 46 in the abroad colour.
  static void homeAreaText(int32_t code, char* out);
  // The car's name from the car database; empty when the car is not there.
  static void carName(uint16_t carId, char* out, size_t size);
  // The ten rows of a result; avatars (ten slots) built when given, else left null.
  static void buildRows(const cEventResult& result, sRowTexts texts[kRankers], cVostAdvEventResult::sRankerData rows[kRankers],
                        _sSerial::_sTexture* avatars[kRankers]);
  // The information line of a condition word (course, direction, weather, time).
  static void infoLine(uint32_t condition, bool chinese, char* out, size_t size);

  bool bNetworkReady = false;
  cEventResult* pResult = nullptr;
  int32_t slBackgroundStop = 0;
  int32_t slPageDeadline = 0;
  int32_t slPage = 0;
  std::unique_ptr<cCarSelector> pCarSelector;
  std::unique_ptr<cVostAdvEventResult> pScreen;
  std::unique_ptr<cVostAdvEventResultMap> apMap[2];
  std::unique_ptr<cResourceStorage> pStorage;
  _sSerial::_sTexture* apAvatar[kRankers] = {};
  sRowTexts texts[kRankers];
  char szInfo[kInfoSize] = {};
  _sSerial::_sColor8 savedColour;
  bool bSavedClear = false;
  bool bEndRequested = false;
  int32_t slPendingResult = 0;
  bool bBackgrounds = false;

private:
  void showResult();
  void endNow();
  void release();
};
