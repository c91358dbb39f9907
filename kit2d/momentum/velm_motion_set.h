// _velmMotionSet (module 500): plays authored motions on what its leaf shows. A list of motion
// entries says which resource of the leaf's lists to play, over which frames, how fast (a
// negative speed plays backwards), how often to loop and how long to hold at a loop's end and
// at the entry's end; the module walks through the entries in order (the whole list repeated
// a given number of times), at random at every change, or on one random entry it holds at its
// end. Loop ends and entry ends are reported to the trunk's message callback (code 3, the
// module's time, the block's two notify values) when the block asks for it.
//
// By the leaf's resource kind: a 3D object (0) plays an object motion (a new one may start a
// motion link); a sprite (4) gets its pattern; a camera leaf (5) runs a camera motion on the
// environment's current camera (a leaf camera, or one the module makes, when there is none)
// and may carry its eye and target by the leaf matrix; a screen leaf (6) installs a screen; a
// light leaf (7) holds a light. Any other kind makes the module invalid.
//
// The frame applied in a call is the one the call before reached. "Started" and "finished"
// survive restarts: a restarted module in list order goes on with the next entry, one on a
// held random entry keeps it, a finished one applies its frame but no longer advances.
// ControlCallback: code 0 jumps to entry `value`, code 1 sets the frame and code 2 the speed
// to the float whose bits are the value's low 32 bits.
//
// Block (36 bytes): order (0 list, 1 random at every change, 2 one random entry held), repeats
// of the list (negative endless), random source (0 the easy table by module time, 1 by branch
// counter, 2 the generator, other none), link flag, link duration (f32), motion entry list,
// notify flag, two notify values. Entry (44 bytes): index into the leaf's list, speed, start
// frame, end frame (f32), loop count, kind parameter, synchronising counter kind, the
// count-passed-loops flag, loop hold, end hold (f32), loop-from-first-frame flag.
#pragma once

#include "kit2d/velk_data_format.h"
#include "kit2d/velk_mom_base.h"

class _velmMotionSet : public _velkMomBase {
public:
  static constexpr unsigned long kId = 500;
  static constexpr uint32_t kBlockBytes = 36;
  static constexpr uint32_t kEntryBytes = 44;

  // Bits of the object flag word.
  static constexpr uint32_t kStarted = 0x1;
  static constexpr uint32_t kLinking = 0x2;
  static constexpr uint32_t kOwnsObject = 0x4;
  static constexpr uint32_t kBackwards = 0x8;

  _velmMotionSet(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  ~_velmMotionSet() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void initializeState(float time) override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void ControlCallback(long code, long value) override;

  uint32_t _entryIndex = 0;
  uint32_t _entryCount = 0;
  int32_t _repeatsLeft = 0;
  _velqMomParam _pEntry;
  float _frame = 0.0f;
  float _loopStart = 0.0f;
  float _endFrame = 0.0f;
  float _speed = 0.0f;
  int32_t _loopsLeft = 0;
  _velqLeafControl _pResourceLists;  // the leaf's lists, taken at the first frame
  int32_t _kindParam = -1;
  float _linkFactor = 0.0f;
  float _linkRate = 0.0f;
  float _loopHold = 0.0f;
  float _endHold = 0.0f;
  void* _pObject = nullptr;  // the camera, screen or light in use
  void* _pMotion = nullptr;  // the resource the current entry plays

private:
  bool finished() const { return (_flags & kVelkFlagEnded) != 0; }
  uint32_t kind() const;
  // The next entry by the order; false when the list is done (the module finished).
  bool _DetermineInfoNum();
  // Sets up the current entry.
  void _SetMotionInfo();
  void _SetMotionLink();
  // Releases the object; afterWindow also finishes the module.
  void _ReleaseObject(bool afterWindow);
  void setObjectMotion(QetMatrix* m);
  void setMorphMotion();
  void setSpriteMotion();
  void setCameraMotion(QetMatrix* m);
  void setScreenMotion();
  void setLightMotion();
  void advance(float step);
  void report() const;
  // The resource slot of the reference's index, of the expected type (0: any).
  void* resourceOf(const _velqResourceRef& ref, uint32_t type) const;
};
