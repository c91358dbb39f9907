// cNetLiveRaceInfo: the live race information a casting cabinet hands its store monitor when
// its race becomes ready, so that the paired cabinet can show the race live: the session mode
// and mode flags, the actor count, the race's start base, the local slot, the music index and
// the course key, then one driver record (cLiveCharaInfo, 460 bytes) per actor. The driver
// records are the network's format: cLiveCharaInfo::set fills one from an actor through the
// writer the network gives the race modules; without one a record stays cleared (all zero).
#pragma once

#include <cstdint>

class cActor;

struct cLiveCharaInfo {
  static constexpr uint32_t kSize = 460;

  uint8_t aucData[kSize] = {};

  void clear();
  // Nothing for a null actor.
  void set(const cActor* actor);
};

struct cNetLiveRaceInfo {
  int32_t slSessionMode = 0;
  int32_t slModeFlags = 0;
  int32_t slActorCount = 0;
  int32_t slStartBase = 0;
  int32_t slLocalSlot = 0;
  int32_t slMusic = 0;
  uint32_t ulCourseKey = 0xFFFF00FFu;
  cLiveCharaInfo chara[2];
};
