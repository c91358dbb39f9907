// seqReplayBase: what the attract's two race views share (the ghost replay and a linked
// cabinet's race shown live): the race being shown, the replay overlay drawn over it, the
// small fade tasks that darken the picture or fade the music on the race's task list, the
// race-effect hooks, and the renderer's state put back when the view ends.
//
// The fades tick on the game clock: a paused game freezes them. Their level is the integer
// (now - start) x 255 / duration, kept within 0 and 255; the ramp starts on a task's second
// tick (the first two report level 0).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/PetitTask.h"

class cCourse;
class cRace;
class cVostReplay2D;

class seqReplayBase : public cSequence {
public:
  // Volume for the music fade: the application's music player set to the volume table entry.
  static constexpr int32_t kMusicCategory = 0;

  class cFadeTask : public cPetitTask {
  public:
    explicit cFadeTask(int32_t durationMs) : slDuration(durationMs) {}
    void onTick() override;
    virtual void customTick(long level) = 0;

    int32_t slStart = 0;
    int32_t slDuration;
    int32_t slStep = 0;
    int32_t slLevel = 0;
    int32_t slValue = 0;
  };

  // A black cover over the 2D viewport, its alpha the task's value.
  class cFadeScreenTask : public cFadeTask {
  public:
    using cFadeTask::cFadeTask;
    void onDraw() override;
    static constexpr uint16_t kSortGroup = 255;
    static constexpr float kDepth = 0.9998f;
    static constexpr unsigned long kManager2D = 3;
  };
  // From black to the picture; removed once fully clear.
  class cFadeInTask : public cFadeScreenTask {
  public:
    using cFadeScreenTask::cFadeScreenTask;
    void customTick(long level) override;
  };
  // From the picture to black; stays black until the race's task list goes.
  class cFadeOutTask : public cFadeScreenTask {
  public:
    using cFadeScreenTask::cFadeScreenTask;
    void customTick(long level) override;
  };
  // The music from its starting volume (the value, 0 to 255) down to silence.
  class cBgmFadeOutTask : public cFadeTask {
  public:
    cBgmFadeOutTask(int32_t durationMs, int32_t startVolume) : cFadeTask(durationMs) { slValue = startVolume; }
    void customTick(long level) override;
    // The volume-table entry of the last tick.
    int32_t slVolumeStep = -1;
  };

  seqReplayBase() = default;
  ~seqReplayBase() override;

  void initEffect(cRace* race, cCourse* course);
  void termEffect() {}
  void tickEffect(cRace*) {}
  void updateEffect(cRace*) {}
  // Cuts the race effects' trails when the active replay or live director switched shots.
  void drawEffect(cRace* race);
  // Switches off what the replay turned on in the renderer: the back mirror, the sun, the
  // directors' camera cut and depth of field; the tone back to neutral.
  void resetRenderState() const;
  // The overlay's end, its five screens' destruction and its deletion.
  void releaseOverlay();

  // Appends the task to the race's task list (deleted with it; nothing without a race).
  void addTask(cPetitTask* task);

  cRace* pRace = nullptr;
  cVostReplay2D* pReplay2D = nullptr;
};
