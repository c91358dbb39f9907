// caPlaySFD: one player of the sound kit's movie kit, tied to the application's ADX sheet (whose
// cue list names movies in its archive). The attract loop's movie screen creates the player,
// starts a movie, fetches the current frame every frame as Y/Cb/Cr planes or BGRA pixels, and
// destroys the player when it leaves. The kit player is the first member: callers use it with
// mwPlyGetStat and mwPlySetOutVol directly.
#pragma once

#include <cstdint>

#include "platform/media/SoundKit.h"

class caCueSheetADX;

class caPlaySFD {
public:
  explicit caPlaySFD(caCueSheetADX* sheet) : pOwner(sheet) {}
  ~caPlaySFD() = default;
  caPlaySFD(const caPlaySFD&) = delete;
  caPlaySFD& operator=(const caPlaySFD&) = delete;

  // A player for frames of at most maxWidth x maxHeight: 0, or -1 when the kit made none.
  int create(int maxWidth, int maxHeight);
  void destroy();
  // 0, or -1 for a missing file, no player, or a player the kit sets to its error status.
  int playfile(char* path);
  // An archive entry: -1 for a negative partition, entry -1 or no player, else 0.
  int play(long partition, unsigned long entry);
  // A movie named in the owning sheet's cue list.
  int play(char* name);
  // 0 with the planes filled, or -1 when no frame is ready; the frame is released either way.
  int getFrameYUV(MwsfdYccPlane& planes);
  // 0 with the frame written as 32-bit BGRA pixels (width x height at most), or -1.
  int getFrame(void* destination, int width, int height);

  bool isCreated() const { return ubCreated != 0; }
  const MwsfdCrePrm& getCreateParameter() const { return crePrm; }

  void* pPlayer = nullptr;
  caCueSheetADX* pOwner = nullptr;
  MwsfdCrePrm crePrm;
  uint8_t ubCreated = 0;
};
