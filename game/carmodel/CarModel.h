// cCarModel: the drawable car of the race. For now it holds only the names the car builder and
// the effects layer share with it: the light-cone models below the car data root and the part
// categories that get sort groups of their own.
#pragma once

#include <cstdint>

class cCarModel {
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
};
