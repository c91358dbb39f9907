#include "game/carmodel/CarModel.h"

const char cCarModel::s_szConeYellowDryModelPath[] = "/LIGHT/LightConeYellowDry.zfo";
const char cCarModel::s_szConeYellowRainModelPath[] = "/LIGHT/LightConeYellowRain.zfo";
const char cCarModel::s_szConeBlueDryModelPath[] = "/LIGHT/LightConeBlueDry.zfo";
const char cCarModel::s_szConeBlueRainModelPath[] = "/LIGHT/LightConeBlueRain.zfo";
