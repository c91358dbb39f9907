// cMOTTexture: the car's inspection sticker, one 64 x 64 cell of the sticker sheet picked by
// the car's flags and its plate's class number, drawn into a texture like the sticker model's
// "mot_all_k" one.
#pragma once

#include <cstdint>

#include "game/carmodel/PartsTexture.h"

class cNumberPlate;
class cResourceList;
class cResourceStorage;

class cMOTTexture : public cPartsTexture {
public:
  static const uint32_t s_ulTextureWidth;   // 64
  static const uint32_t s_ulTextureHeight;  // 64
  static const uint32_t s_cClearColor;      // transparent black
  static const int32_t (&s_aassiMOT)[4][4][2];  // (column, row) by sticker row and column
  static const char s_szModelFileName[];    // "/MOT/MOT.zfo"
  static const char s_szSheetFileName[];    // "/MOT/mot_all_k.tga"
  static const char s_szImageName[];        // "mot_all_k"

  static const char* getModelFileName() { return s_szModelFileName; }
  static void addResource(cResourceList* list, const char* dataDirectory);

  // The sticker drawn into a texture like the model's "mot_all_k" one; nothing is made without
  // the model, that texture or the sheet.
  void initialize(cResourceStorage* storage, const char* dataDirectory, const cNumberPlate* plate, unsigned long carFlags);
  bool isReplacedTexture(const _sSerial::_sTexture* texture) const override;
};
