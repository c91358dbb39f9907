// cCarModel's construction, create, destroy and the size ratios against the reference car.
#include "game/carmodel/CarModel.h"

#include "game/carmodel/CarBuilder.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarTireModel.h"
#include "game/carmodel/MOTTexture.h"
#include "game/carmodel/NumberPlateTexture.h"
#include "game/carmodel/ShadowCarObjectCombiner.h"
#include "game/renderer/ProjectionLight.h"
#include "game/renderer/RenderNode.h"
#include "game/util/CommandQueue.h"

const char cCarModel::s_szConeYellowDryModelPath[] = "/LIGHT/LightConeYellowDry.zfo";
const char cCarModel::s_szConeYellowRainModelPath[] = "/LIGHT/LightConeYellowRain.zfo";
const char cCarModel::s_szConeBlueDryModelPath[] = "/LIGHT/LightConeBlueDry.zfo";
const char cCarModel::s_szConeBlueRainModelPath[] = "/LIGHT/LightConeBlueRain.zfo";
const char cCarModel::s_szMirroredCarPath[] = "/MirroredCar.zfo";
const char cCarModel::s_szSpecularCarPath[] = "/SpecularCar.zfo";
const char cCarModel::s_szCarShadowPath[] = "/CarShadow.zfo";
const char cCarModel::s_szLightMapBluePath[] = "/LIGHT/LightMapBlue.zfo";
const char cCarModel::s_szLightMapYellowPath[] = "/LIGHT/LightMapYellow.zfo";
const char cCarModel::s_szRetracLightNodeName[] = "<opener>";
const char cCarModel::s_szMufflerEffectPrefix[] = "Locator_Muffler_Effect";
const char cCarModel::s_szTeamStickerDummyName[] = "Tx_cmn_teamST_dummy";

cCarModel::cCarModel(const cCarSpec* carSpec)
    : spec(carSpec),
      matrix(_sSerial::_sMatrix34::unit),
      mirroredMatrix(_sSerial::_sMatrix34::unit),
      specularMatrix(_sSerial::_sMatrix34::unit) {}

cCarModel::~cCarModel() { destroy(); }

void cCarModel::create(long, unsigned long, bool, bool, bool, void*, _sSerial::_sTexture*, unsigned short, bool) {}

void cCarModel::destroy() {}

const char* cCarModel::carDataRoot() { return ""; }
uint32_t cCarModel::colorCount(unsigned short) { return 0; }
bool cCarModel::isDarkColor(unsigned short, unsigned long) { return false; }
void cCarModel::calcRatios() {}
