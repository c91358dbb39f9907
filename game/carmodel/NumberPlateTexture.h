// cNumberPlateTexture: the car's number plate drawn from the home-city and numeric sheets into
// a texture like the plate model's "Tx_plate_dummy": serial, hyphen, class number, kana and
// area in the plate's colours (yellow with black characters for a light car).
#pragma once

#include <cstdint>

#include "game/carmodel/PartsTexture.h"

class cNumberPlate;
class cResourceList;
class cResourceStorage;
class cTGAImage;
namespace _sSerial {
struct _sColor8;
}

class cNumberPlateTexture : public cPartsTexture {
public:
  static const StorageInfo s_siLargeNumber;
  static const StorageInfo s_siSmallNumber2;
  static const StorageInfo s_siSmallNumber3;
  static const StorageInfo s_siHyphen;
  static const StorageInfo s_siKana;
  static const StorageInfo s_siPlace;
  static const uint32_t (&s_aulPosX_LargeNumber)[5];
  static const uint32_t s_ulPosY_LargeNumber;
  static const uint32_t (&s_aulPosX_SmallNumber2)[2];
  static const uint32_t (&s_aulPosX_SmallNumber3)[3];
  static const uint32_t s_c8NormalBG;
  static const uint32_t s_c8NormalFG;
  static const uint32_t s_c8KeiBG;
  static const uint32_t s_c8KeiFG;
  static const char s_szModelFileName[];     // "/NUMBER_PLATE/LicensePlate.zfo"
  static const char s_szHomeCityFileName[];  // "/NUMBER_PLATE/lp_homecity_k.tga"
  static const char s_szNumericFileName[];   // "/NUMBER_PLATE/lp_numeric_k.tga"
  static const char s_szDummyTextureName[];  // "Tx_plate_dummy"

  static const char* getModelFileName() { return s_szModelFileName; }
  // The model and both sheets under the data directory, type 0.
  static void addResource(cResourceList* list, const char* dataDirectory);

  // The plate drawn into a texture like the model's placeholder. Without the model, its
  // placeholder or a sheet nothing is made: the object then has no texture.
  void initialize(cResourceStorage* storage, const char* dataDirectory, const cNumberPlate* plate, unsigned long carFlags);
  // The plate drawn again into the same texture; nothing without one.
  void reinitialize(const cNumberPlate* plate, unsigned long carFlags);
  // A 1 x 1 texture of the colour named as the placeholder (the developer screens' plate).
  void initialize(const _sSerial::_sColor8& colour);
  bool isReplacedTexture(const _sSerial::_sTexture* texture) const override;

private:
  void draw(const cNumberPlate* plate, unsigned long carFlags);

  const cTGAImage* pHomeCity = nullptr;  // the storage's
  const cTGAImage* pNumeric = nullptr;
};
