// Reading and writing the feature records of a JVS node.
#include "cabinet/jvs/JvsFeatures.h"

#include "cabinet/jvs/JvsProtocol.h"

namespace arcade::jvs {

bool NodeFeatures::read(const uint8_t* bytes, size_t size, size_t* consumed) {
  NodeFeatures f;
  size_t pos = 0;
  for (;;) {
    if (pos >= size) return false;  // no end code
    const uint8_t code = bytes[pos];
    if (code == kFEATURE_END) {
      ++pos;
      break;
    }
    if (size - pos < 4) return false;
    const uint8_t p1 = bytes[pos + 1];
    const uint8_t p2 = bytes[pos + 2];
    const uint8_t p3 = bytes[pos + 3];
    pos += 4;
    switch (code) {
      case kFEATURE_SWITCH:
        f.players = p1;
        f.switchesPerPlayer = p2;
        break;
      case kFEATURE_COIN: f.coinSlots = p1; break;
      case kFEATURE_ANALOG:
        f.analogChannels = p1;
        f.analogBits = p2;
        break;
      case kFEATURE_ROTARY: f.rotaryChannels = p1; break;
      case kFEATURE_KEYCODE: f.keycode = true; break;
      case kFEATURE_SCREEN: f.screenChannels = p3; break;
      case kFEATURE_MISC_SWITCH: f.miscSwitches = static_cast<uint16_t>(p1 << 8 | p2); break;
      case kFEATURE_CARD: f.cardSlots = p1; break;
      case kFEATURE_HOPPER: f.hopperChannels = p1; break;
      case kFEATURE_GENERAL_OUTPUT: f.generalOutputs = p1; break;
      case kFEATURE_ANALOG_OUTPUT: f.analogOutputs = p1; break;
      case kFEATURE_CHARACTER:
        f.characterColumns = p1;
        f.characterRows = p2;
        break;
      case kFEATURE_BACKUP: f.backup = true; break;
      default: break;  // a feature this master does not use
    }
  }
  *this = f;
  if (consumed != nullptr) *consumed = pos;
  return true;
}

size_t NodeFeatures::write(uint8_t* out, size_t capacity) const {
  size_t used = 0;
  auto record = [&](uint8_t code, uint8_t p1, uint8_t p2, uint8_t p3) {
    if (used + 4 > capacity) return false;
    out[used++] = code;
    out[used++] = p1;
    out[used++] = p2;
    out[used++] = p3;
    return true;
  };
  bool ok = true;
  if (players > 0) ok = ok && record(kFEATURE_SWITCH, players, switchesPerPlayer, 0);
  if (coinSlots > 0) ok = ok && record(kFEATURE_COIN, coinSlots, 0, 0);
  if (analogChannels > 0) ok = ok && record(kFEATURE_ANALOG, analogChannels, analogBits, 0);
  if (rotaryChannels > 0) ok = ok && record(kFEATURE_ROTARY, rotaryChannels, 0, 0);
  if (keycode) ok = ok && record(kFEATURE_KEYCODE, 0, 0, 0);
  if (screenChannels > 0) ok = ok && record(kFEATURE_SCREEN, 16, 16, screenChannels);
  if (miscSwitches > 0) ok = ok && record(kFEATURE_MISC_SWITCH, static_cast<uint8_t>(miscSwitches >> 8), static_cast<uint8_t>(miscSwitches), 0);
  if (cardSlots > 0) ok = ok && record(kFEATURE_CARD, cardSlots, 0, 0);
  if (hopperChannels > 0) ok = ok && record(kFEATURE_HOPPER, hopperChannels, 0, 0);
  if (generalOutputs > 0) ok = ok && record(kFEATURE_GENERAL_OUTPUT, generalOutputs, 0, 0);
  if (analogOutputs > 0) ok = ok && record(kFEATURE_ANALOG_OUTPUT, analogOutputs, 0, 0);
  if (characterColumns > 0) ok = ok && record(kFEATURE_CHARACTER, characterColumns, characterRows, 0);
  if (backup) ok = ok && record(kFEATURE_BACKUP, 0, 0, 0);
  if (!ok || used + 1 > capacity) return 0;
  out[used++] = kFEATURE_END;
  return used;
}

}  // namespace arcade::jvs
