// _sLight: a camera with a light kind and colours. Lights are found by number in the table
// _sScene::pLightList (256 slots; slot 0 is never handed out), and at most four of them form the
// active list LightInfo, which a scene manager copies into every model it queues: a model is lit
// by the lights that were active when it was queued. The list keeps the directional lights
// (kind 1) first, then the lights of kind 2, each group in the order the lights were added.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_camera.h"

class _sLight : public _sCamera {
public:
  enum : uint32_t {
    kKIND_NONE = 0,
    kKIND_DIRECTIONAL = 1,
    kKIND_OTHER = 2,  // listed after the directional lights; not loaded by model rendering
  };
  static constexpr uint32_t kMaxActive = 4;

  // The active list, 8 bytes: configuration code, active count, directional count, count of
  // kind 1 or 2, and the slot numbers of the listed lights.
  struct LightInfo {
    uint8_t ucCode;
    uint8_t ucNumber;
    uint8_t ucDirectionalNumber;
    uint8_t ucListedNumber;
    uint8_t ucSlot[kMaxActive];
  };
  static LightInfo lightInfo;

  _sLight() = default;
  ~_sLight() override = default;

  // Slot n of the table (null when free or n is 256 or more).
  static _sLight* get(unsigned long n);
  // Slots above 255 are ignored.
  static void entry(unsigned long n, _sLight* light);
  static void erase(unsigned long n);

  // Records the kind and takes slot (0: the first free one from 1 up; none free gives slot 0
  // and no entry; above 255 is recorded but not entered; an occupied slot is overwritten).
  void initialize(unsigned long kind, unsigned long slot);
  void enable(bool on);
  void attach();
  void detach();
  void terminate();

  uint32_t getSlot() const { return ulSlot; }
  uint32_t getKind() const { return ulKind; }
  // The kind alone, without the table slot initialize takes.
  void setKind(unsigned long kind) { ulKind = static_cast<uint32_t>(kind); }
  bool isEnable() const { return bEnable; }

  float vAmbient[4] = {0, 0, 0, 0};
  float vDiffuse[4] = {0, 0, 0, 0};
  float vSpecular[4] = {0, 0, 0, 0};

  // The active list emptied (tests and scene start).
  static void resetLightInfo() { lightInfo = LightInfo(); }

private:
  // Adds this light's slot; false when the list is full or already holds it.
  bool addToList();
  void removeFromList();
  // Rebuilds bytes 0, 2, 3 and the slot order from the first count entries.
  static void rebuild(const uint8_t* slots, uint32_t count);

  uint32_t ulSlot = 0;
  uint32_t ulKind = kKIND_NONE;
  bool bEnable = false;
};

static_assert(sizeof(_sLight::LightInfo) == 8);
