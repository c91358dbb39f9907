// cVostObject: the base of every 2D screen object: one running animation of the 2D kit (a
// VelkTrunk started on one trunk record of a loaded data instance), placed by a matrix,
// advanced by the frame step times its speed factor and drawn into a scene manager (0: the one
// the kit maps from the trunk's authored camera id). It switches its trunk's module lists at
// once (swapMomlist) or through a queue applied at the next update, filtered by the history of
// the selections in force so that a repeated swap costs nothing.
//
// Operations on an object that is not started do nothing and answer false or null.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/math/zirn_matrix34.h"

class VelkDataInst;
class VelkTrunk;
class cVostData;
struct _velkTrunkStatus;

struct sMomSwap {
  int32_t slBranchId = 0;
  uint32_t ulFirst = 0;   // the leaf-control id
  uint32_t ulSecond = 0;  // the module-list id
};

class cVostObject {
public:
  // One branch's selections in force: (first selector, second selector) pairs.
  struct sSwapHistory {
    int32_t slBranchId = 0;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
  };

  cVostObject();
  virtual ~cVostObject();
  cVostObject(const cVostObject&) = delete;
  cVostObject& operator=(const cVostObject&) = delete;

  // Starts trunk record trunkNo of the entry's data instance (the kit refuses a null one; the
  // object is marked started either way).
  virtual void initialize(cVostData* data, long trunkNo);
  // When started: the trunk's kept calls dropped, the trunk deleted, not started.
  virtual void destroy();
  // The pending swaps applied, the trunk run by step x speed factor.
  virtual void onUpdate(float step);
  virtual void onDraw();
  virtual void onDrawBackMirror();
  // The resources of the virtual id replaced by a scene database read from the file.
  virtual void switchResource(long resourceId, const char* path);

  // The leaves of the branches of that id (-1: all) switch to the lists (first, second); run
  // above 0 runs the trunk once with step 0 so that the lists take effect this frame.
  void swapMomlist(unsigned long branchId, unsigned long first, unsigned long second, long run);
  // Branch id bits 16 to 23, first selector bits 8 to 15, second selector bits 0 to 7.
  void swapMomlist(long packed, long run);
  // Queues a swap for the next update.
  void queueSwap(const sMomSwap& swap) { swapQueue.push_back(swap); }
  // Whether the swap changes the selection in force (the history then records it).
  bool IsSwap(const sMomSwap& swap);
  void ExecuteSwap();

  void setMatrix(const _sSerial::_sMatrix34& m);
  void setSceneManager(long id);
  void Restart();
  void setFrame(float frame);
  void StartBranch(unsigned short id);
  void SleepBranch(unsigned short id);
  bool StopCreation(long n);
  bool ResumeCreation(long n);
  // The trunk has ended (its ended bit).
  bool CheckFinish() const;
  bool IsEnd() const;
  // The trunk has begun (its start delay has passed).
  bool isBegun() const;
  _velkTrunkStatus* getStatus() const;
  VelkTrunk* getTrunk() const { return pTrunk; }
  // The scene manager drawn into: the object's, else the kit's mapping of the authored camera.
  long getValidSceneManagerID() const;

  // ---- Formatters (VostObject_format.cpp): byte strings into the caller's buffers ----
  // m'ss"mmm (8 characters; the buffer holds 9); 0 or less: -'--"---; from 10 minutes 9'59"999.
  static char* createLapTimeString(int32_t ms, char* buf);
  // Digits with a comma before every group of three, written back from byte 10 of a buffer of
  // at least 12 bytes; the first character written. 0 or less: "0" (size above 1) or the
  // constant " "; a size below 12 for a positive value: " ". Capped at 999,999,999.
  static char* createPointString(int32_t value, char* buf, unsigned int size);
  // "--", "ACE(n人中)" or "No.r(n人中)" in Shift-JIS; the buffer holds 32 bytes.
  static void getTeamRankString(char* buf, int32_t rank, int32_t members);
  // The local calendar date with the text modules' markup, or "----.--.--"; cut to size - 1.
  static char* createLocalTimeString(const int32_t& time, char* buf, unsigned int size);
  // The area table's display text, or "***" above 53; cut to size - 1.
  static void createHomeAreaName(unsigned char area, char* buf, unsigned int size);
  // The 2D resources' direction number of a course key for direction 0 or 1; 0 for an unknown
  // key or another direction.
  static int32_t getCouseDirID(int32_t direction, const char* courseKey);
  // The 2D resources' course number of a course key; -1 when unknown.
  static int32_t CourseNameToVelostraID(const char* courseKey);
  // 5 for the imitator team's group, 1 to 4 for the rival teams, else 0.
  static int32_t getVODIRivalStickerID(const char* teamName, const char* groupName);
  static const char* const kImitatorGroupName;
  static const char* const kRivalTeamNames[4];

  // ---- Fields, in order ----
  VelkTrunk* pTrunk = nullptr;
  int32_t slTrunkNo = 0;
  uint32_t ulSwapSecond = 0;
  uint32_t ulSwapBranch = 0;
  uint32_t ulSwapFirst = 0;
  float fSpeed = 1.0f;
  _sSerial::_sMatrix34 matrix = _sSerial::_sMatrix34::unit;
  std::deque<sMomSwap> swapQueue;
  std::vector<sSwapHistory> swapHistory;
  bool bStarted = false;
  bool bBackMirror = false;
  cVostData* pData = nullptr;
  int32_t slSceneManager = 0;
  bool bDrawn = false;

protected:
  // The trunk made, its scene manager written, its record started; false when the kit
  // refused (the trunk stays).
  bool startTrunk(VelkDataInst* inst, long trunkNo, float frameStep);
  // Step 2 and 3 of a start: the identity placement on a restart, selection and queues reset.
  void resetAfterStart(long trunkNo);
  // The trunk's kept setter calls dropped from the soft-control stack.
  void dropKeptCalls() const;
  // Draws the trunk into the target scene manager (directly for 0 and 1, else inside a
  // primitive run while its packet list is open); true when drawn.
  bool drawTrunk(long target);
};
