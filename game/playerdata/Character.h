// cCharacter: every driver of a race: the local player, a replayed ghost, a live opponent of
// another cabinet, the computer rivals. Race, result and menu code ask a character for its id,
// current car, names and team-sticker texture through these virtual functions; the kind word
// tells the drivers apart (3 the local player, 4 a ghost; the rivals' kinds are their own).
#pragma once

#include <cstdint>

struct cCarSpec;
namespace _sSerial {
class _sTexture;
}

class cCharacter {
public:
  enum KIND : int32_t {
    kKIND_PLAYER = 3,
    kKIND_GHOST = 4,
  };

  explicit cCharacter(int32_t kind) : slKind(kind) {}
  virtual ~cCharacter() = default;
  cCharacter(const cCharacter&) = delete;
  cCharacter& operator=(const cCharacter&) = delete;

  virtual int32_t getCharaID() const = 0;
  virtual cCarSpec* getCurrentCar() = 0;
  virtual const char* getName() const = 0;
  virtual const char* getTeamName() const = 0;
  // The driver's team-sticker texture; none by default.
  virtual _sSerial::_sTexture* getTeamStickerTexture() { return nullptr; }

  int32_t slKind;
};
