// cVostEventResult: the result panel after an event race ("RSL_010_result_m_R8"): for a time
// event (branch 3) the run's time, up to four section or lap times and their differences to a
// reference run; for a score event (branch 4) the two drivers, the versus state, two signed
// point changes and the score. It owns a distribution graph panel, which it shows and fills.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/race_screens/VostEventResult_Graph.h"

class cVostEffect;
namespace _sSerial {
class _sTexture;
}

class cVostEventResult {
public:
  using Type = cVostEventResult_Type::Type;
  static constexpr int32_t kNameBytes = 32;
  static constexpr int32_t kSections = 4;

  struct sDiff {
    int32_t slMs = 0;
    bool bShown = false;
    bool bNoRecord = false;
  };

  cVostEventResult();
  virtual ~cVostEventResult();
  cVostEventResult(const cVostEventResult&) = delete;
  cVostEventResult& operator=(const cVostEventResult&) = delete;

  void startResult(Type type);
  void setScore(int32_t points);
  void setTA_ResultTime(int32_t ms);
  void setTA_LAP_SECTION(bool lap);
  void setTA_SectionTime(int32_t index, int32_t ms);
  void setTA_DiffTime(int32_t index, int32_t ms, bool shown, bool noRecord);
  void setDiffRGB(int32_t key, int32_t value);
  void tickTA();
  // The battle panel's sides: the driver names (Shift-JIS, cut at 31 bytes) and the portrait
  // textures (not owned; null leaves the picture as it is).
  void setVSSides(const char* ownName, const char* opponentName, _sSerial::_sTexture* ownPortrait,
                  _sSerial::_sTexture* opponentPortrait);
  void tickVS();
  void startGraph(Type type);
  void showEventTimeUpdated();
  void setBorder(int32_t own, int32_t top, int32_t rankInBorder, int32_t prizeBorder, int32_t bottom);
  void setGraphDate(int32_t seconds);
  void setGraphType(bool firstDay, const cEventInfo* info, bool allZero);
  int32_t getGraphType() const;
  bool isGraphTexture() const;
  void createGraphTexture(cEventDistGraph* graph);
  void destroyGraphTexture();

  // The text a difference shows (Shift-JIS): sign and time, the no-record text, or empty.
  static void formatDiff(char* buf, int32_t bytes, int32_t ms, bool shown, bool noRecord);
  // The text of a point change: "±0", "＋n" or "−n" with thousands separators.
  static void formatPointChange(char* buf, int32_t bytes, int32_t value);

  cVostEffect* getEffect() const { return pEffect; }
  cVostEventResult_Graph* getGraph() const { return pGraph; }

  Type slType = cVostEventResult_Type::kNONE;
  cVostEventResult_Graph* pGraph = nullptr;
  cVostEffect* pEffect = nullptr;
  char szOwnName[kNameBytes] = {};
  char szOpponentName[kNameBytes] = {};
  _sSerial::_sTexture* pOwnPortrait = nullptr;
  _sSerial::_sTexture* pOpponentPortrait = nullptr;
  int32_t slPointChange1 = 0;
  int32_t slPointChange2 = 0;
  int32_t slState = 0;
  int32_t slResultTime = 0;
  int32_t slTotalDiff = 0;
  bool bLap = false;
  int32_t aslSectionTime[kSections] = {};
  sDiff aDiff[kSections] = {};
  bool bTotalNoRecord = false;

private:
  void showTime(int32_t key, int32_t ms);
  void showDiff(int32_t index, int32_t ms, bool shown, bool noRecord);
};
