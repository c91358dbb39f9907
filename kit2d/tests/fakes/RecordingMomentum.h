// RecordingMomentum: a module that records every hook the kit calls on it and, steered by its
// parameter block, does what real modules do to their leaf: draws, hides the leaf, detaches
// it, moves it, colours it, slows its time, sets its texture rectangle, sends parameters.
// One class serves any module id: Attach files its SetUp under the id given.
//
// Block words (all optional; a shorter block reads 0):
//   0  behaviour bits (below)
//   1-3  move: x, y, z (floats) added to the exec matrix's translation every Exec
//   4-7  colour: r, g, b, a (floats) become the leaf colour every Exec, with its colour flag
//   8  time rate (float), set at ExecCalling1st
//   9-12  texture rectangle u0, v0, u1, v1 (floats), every Exec
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit2d/velk_mom_base.h"

class VelkMomServer;

namespace kit2dtest {

struct MomCall {
  const _velkMomBase* module;
  uint32_t id;          // the record's module id
  const char* hook;     // "ExecCalling1st", "Exec", ..., "Swap0", "Swap1", "Control", "Clear"
  float localTime;
  float step;
  float x;              // the translation x of the matrix the hook was given (0 without one)
  long a;               // ControlCallback's arguments, Swap's value
  long b;
};

class RecordingMomentum : public _velkMomBase {
public:
  // Its block: behaviour, move, colour, time rate and UV words (0 to 52).
  static constexpr uint32_t kBlockBytes = 52;

  enum Behaviour : uint32_t {
    kDraws = 0x1,      // a drawing module (0x40 at construction)
    kHideExec = 0x2,   // _isVisible answers 0 (from the exec side on)
    kHideDraw = 0x4,   // _isVisible answers 0 once its draw side ran in the frame
    kDetach = 0x8,     // DetachCoordinate at ExecCalling1st
    kMove = 0x10,
    kColour = 0x20,
    kTimeRate = 0x40,
    kUv = 0x80,
    kSender = 0x100,   // SetSendParam at construction
  };

  RecordingMomentum(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  ~RecordingMomentum() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  // The id Attach files next.
  static unsigned long GetId();
  // Files SetUp under each id (1 when all were new).
  static int Attach(VelkMomServer* server, const std::vector<uint32_t>& ids);

  void initializeState(float time) override;
  void _swapCallback(unsigned long swapped) override;
  int _isVisible() override;
  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingFinished(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void DrawCalling1st(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;
  void DrawCallingFinished(QetMatrix* m, float step) override;
  void DrawCallingAfter(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;
  void ControlCallback(long a, long b) override;
  void SetExternControlParam(unsigned long index, float value) override;
  void ClearExternControlParam() override;

  uint32_t behaviour() const { return _pMomParam.word(0); }
  float extern_ = 0.0f;  // the sum of what senders passed this frame

  // Where the calls go (null: nowhere) and how many modules live.
  static std::vector<MomCall>* log;
  static int live;
  // Called from every Draw (null: nothing), to look at the drawing surroundings.
  static void (*onDraw)(RecordingMomentum* module);

private:
  void record(const char* hook, const QetMatrix* m, float step, long a = 0, long b = 0);
  // A window hook: recorded, and whether the draw side ran last.
  void hook(const char* name, const QetMatrix* m, float step, bool draw);
  bool inDraw_ = false;
};

// The hooks recorded for one module, in order (a copy of the log's names).
std::vector<std::string> hooksOf(const std::vector<MomCall>& log, const _velkMomBase* module);

}  // namespace kit2dtest
