// cVostGuide: the button guide at the bottom of a menu (which buttons do what) with the
// player's points, and the points effect that shows payments. Guide types 0 to 2 run trunks 3
// to 5 of "Common_basic_m_R8", the points effect trunk 6. A guide pattern is a packed list
// selection (branch id bits 16 to 23, first selector 8 to 15, second 0 to 7); the screens use
// 0x10000 + n. The 2D layer manager makes and releases it.
//
// Main thread only.
#pragma once

#include <cstdint>

class cVostEffect;

class cVostGuide {
public:
  using GuideType = int32_t;
  using GuidePattern = int32_t;
  static constexpr int32_t kTypes = 3;
  static constexpr long kPointsTrunk = 6;

  cVostGuide();
  ~cVostGuide();
  cVostGuide(const cVostGuide&) = delete;
  cVostGuide& operator=(const cVostGuide&) = delete;

  void startGuide(GuideType type, GuidePattern pattern);
  void setGuidePattern(GuidePattern pattern);
  void setPoint(int32_t points);
  void payPointAtModeSelect(int32_t points) { payPoint(1, points); }
  void payPointAtShop(int32_t points) { payPoint(2, points); }
  void stopGuide();
  void destroy();

  int32_t getType() const { return slType; }
  cVostEffect* getGuideEffect() const { return pGuide; }
  cVostEffect* getPointsEffect() const { return pPoints; }

  cVostEffect* pGuide = nullptr;
  cVostEffect* pPoints = nullptr;
  int32_t slType = -1;

private:
  // FiT text key of the points on the guide of the type; -1 for none.
  static int32_t pointKey(int32_t type);
  void payPoint(unsigned long second, int32_t points);
};
