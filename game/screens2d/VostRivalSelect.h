// The story mode's rival screens on "K010_rival_m_R8": cVostRival_CourseSelect marks the
// rivals of a course on the course choice (trunk 0), cVostRivalSelect is the rival choice
// (trunk 1) with its companion cVostRivalDefeatMark (trunk 2). The rival-select sequence loads
// the resource and the course's rival pictures, moves the cursors and reads the choice.
#pragma once

#include <cstdint>
#include <vector>

#include "game/screens2d/VostEffect.h"
#include "game/util/Selector.h"

class cResourceList;
class cResourceStorage;
class cRivalData;
class cRivalBattleStatus;

class RivalCharacterSelector : public tSelector<cRivalData> {
public:
  ~RivalCharacterSelector() override = default;
};

using VostRivalList = std::vector<cRivalData*>;

// The current player's battle status (null without a session or player).
const cRivalBattleStatus* vostRivalStatus();

class cVostRival_CourseSelect : public cRawVostEffect {
public:
  void setRival(const VostRivalList& list);
};

class cVostRivalDefeatMark : public cRawVostEffect {
public:
  void start() override;
  void changeCursor(int32_t cursor);
  void end() {}

  int32_t slCursor = 0;
  VostRivalList rivals;
  RivalCharacterSelector* pSelector = nullptr;
};

class cVostRivalSelect : public cRawVostEffect {
public:
  ~cVostRivalSelect() override;

  // The five pictures of the course's row (list type 1).
  static void enumResourceList(int32_t course, cResourceList* list);
  using cRawVostEffect::initialize;
  bool initialize(VelkDataInst* data, unsigned long trunk);
  void setRivals(const VostRivalList& list);
  void setSelector(RivalCharacterSelector* selector);
  using cRawVostEffect::start;
  void start(uint32_t course, cResourceStorage* storage);
  void tick(float step) override;
  void changeCursor(int32_t cursor);
  void decide();
  // Ends the defeat marks' trunk with its own.
  void destroy() override;

  VostRivalList rivals;
  int32_t slBase = 0;
  int32_t slCursor = 0;
  cVostRivalDefeatMark* pDefeatMarks = nullptr;
  RivalCharacterSelector* pSelector = nullptr;
  uint32_t ulCourse = 0;
  bool bRefresh = true;
};
