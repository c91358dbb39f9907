// cVostColorSelect: the colour column of the car select and garage screens: up to eight chips
// of the chosen car's selectable colours (body colours, shade, accent and name), a cursor on
// one of them that wraps at both ends. Started on its owner's data instance; the owner moves
// the cursor, reads the choice and ticks it every frame.
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

class cCarColor;
class cCarData;

class cVostColorSelect : public cRawVostEffect {
public:
  static constexpr int32_t kChips = 8;
  static constexpr uint8_t kFLAG_HIDDEN = 0x2;
  static constexpr uint8_t kFLAG_SECOND = 0x4;
  static constexpr uint8_t kFLAG_MARK = 0x8;

  cVostColorSelect() = default;
  ~cVostColorSelect() override { cRawVostEffect::destroy(); }

  // The car (model index bits 8 to 15, variant code bits 0 to 7); a car the car table lacks has
  // no colours (chip count 0).
  void setCar(uint32_t car);
  void start() override;
  void end();
  void incCursor();
  void decCursor();
  void setCursor(int32_t cursor);
  void clipCursor();
  int32_t getCursorIndex() const { return slCursor; }
  int32_t getFirstColorIndex() const { return slFirstColor; }
  int32_t getChipNumber() const { return slChips; }
  uint16_t getCarID() const { return static_cast<uint16_t>(ulCar & 0xFFFF); }
  void tick(float step) override;
  void setColor(int32_t chip, const cCarColor* colour);
  void changeCursor();

  // The colour's name as the chip shows it (the Chinese edition's size markup), at most 255
  // bytes.
  static void formatName(const char* name, char* out, uint32_t size);

  // ---- Fields, in order ----
  uint32_t ulCar = 0;
  int32_t slCursor = 0;
  int32_t slFirstColor = 0;
  int32_t slChips = kChips;
  int32_t slColors = 0;

private:
  const cCarData* car() const;
  // The chips of the walk: (chip, colour) in order.
  template <class F>
  void walk(F&& f) const;
  static bool selectable(const cCarColor& c);
};
