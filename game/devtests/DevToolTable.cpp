// The developer tools' list. A tool that lands adds its line here (with the menu's mode id of
// its dispatch case, or kNoMode for a tool that only the developer entry starts by name).
#include "game/devtests/DevToolTable.h"

#include <cstring>
#include <iterator>

#include "game/devtests/SeqBookkeeping.h"
#include "game/devtests/SeqCardRestoration.h"
#include "game/devtests/SeqCarLoadTest.h"
#include "game/devtests/SeqCarSelectTest.h"
#include "game/devtests/SeqCarShopDataCheck.h"
#include "game/devtests/SeqTuneShopTest.h"
#include "game/devtests/SeqCourseSelectTest.h"
#include "game/devtests/SeqCourseTracer.h"
#include "game/devtests/SeqCreateCourseTbl.h"
#include "game/devtests/SeqDrvClassTest.h"
#include "game/devtests/SeqRivalChallengeTest.h"
#include "game/devtests/SeqLocatorTest.h"
#include "game/devtests/SeqPartReplayEdit.h"
#include "game/devtests/SeqPredictSample.h"
#include "game/devtests/SeqLoopAllCourseAndCar.h"
#include "game/devtests/SeqMomentumTest.h"
#include "game/devtests/SeqRaceTest.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/devtests/SeqSample.h"
#include "game/devtests/SeqTestRanking.h"
#include "game/devviewers/SeqAdvClipPlayer.h"
#include "game/devviewers/SeqCameraTest.h"
#include "game/devviewers/SeqCardViewer.h"
#include "game/devviewers/SeqCarViewerManager.h"
#include "game/devviewers/SeqCharacterViewer.h"
#include "game/devviewers/SeqCriAudioTest.h"
#include "game/devviewers/SeqDemoViewer.h"
#include "game/devviewers/SeqDialogViewer.h"
#include "game/devviewers/SeqModelTest.h"
#include "game/devviewers/SeqMyFrameTest.h"
#include "game/devviewers/SeqNewsTest.h"
#include "game/devviewers/SeqParticleTest.h"
#include "game/devviewers/SeqScreenshotTest.h"
#include "game/devviewers/SeqShaderModelTest.h"
#include "game/devviewers/SeqShowCourse.h"
#include "game/devviewers/SeqSlotViewer.h"
#include "game/devviewers/SeqSnapshotCar.h"
#include "game/devviewers/SeqVelostra.h"
#include "game/devviewers/SeqVostGenerator.h"

namespace {

// Each instantiation is a plain function that fits pfnCreate, so the table needs no code of its
// own per tool. T must derive from cSequence and have a default constructor; every call makes a
// new object.
template <class T>
cSequence* make() {
  return new T;
}
// This constructor takes two arguments, which make<T> cannot pass, so the tool has its own
// factory.
cSequence* makeVostGenerator() { return new seqVostGenerator(nullptr, nullptr); }

// The order is free, since both lookups scan from the start: 25 stands before 24, and 34 before
// 32. A position is therefore not a mode id; index 3 holds mode 5. Real mode ids and names must
// stay unique, because the first match wins and a later duplicate could not be reached. kNoMode
// may repeat, as byMode() rejects negative ids.
const sDevTool kTools[] = {
    {1, "seqSample", make<seqSample>},
    {2, "seqModelTest", make<seqModelTest>},
    {3, "seqCourseTracer", make<seqCourseTracer>},
    {5, "seqRaceTest", make<seqRaceTest>},
    {6, "seqVelostra", make<seqVelostra>},
    {8, "seqMomentumTest", make<seqMomentumTest>},
    {9, "seqCameraTest", make<seqCameraTest>},
    {17, "seqCardViewer", make<seqCardViewer>},
    {18, "seqCardRestoration", make<seqCardRestoration>},
    {20, "seqCreateCourseTbl", make<seqCreateCourseTbl>},
    {22, "seqDialogViewer", make<seqDialogViewer>},
    {25, "seqDrvClassTest", make<seqDrvClassTest>},
    {24, "seqMyFrameTest", make<seqMyFrameTest>},
    {26, "seqScreenshotTest", make<seqScreenshotTest>},
    {28, "seqTestRanking", make<seqTestRanking>},
    {29, "seqNewsTest", make<seqNewsTest>},
    {30, "seqSlotViewer", make<seqSlotViewer>},
    {31, "seqCriAudioTest", make<seqCriAudioTest>},
    {34, "seqBookkeeping", make<seqBookkeeping>},
    {32, "seqReplayCameraEdit", make<seqReplayCameraEdit>},
    {33, "seqAdvClipPlayer", make<seqAdvClipPlayer>},
    {21, "seqParticleTest", make<seqParticleTest>},
    {7, "seqShaderModelTest", make<seqShaderModelTest>},
    {sDevTool::kNoMode, "seqVostGenerator", makeVostGenerator},
    {sDevTool::kNoMode, "seqLocatorTest", make<seqLocatorTest>},
    {sDevTool::kNoMode, "seqShowCourse", make<seqShowCourse>},
    {sDevTool::kNoMode, "seqLoopAllCourseAndCar", make<seqLoopAllCourseAndCar>},
    {sDevTool::kNoMode, "seqCarLoadTest", make<seqCarLoadTest>},
    {4, "seqCarViewerManager", make<seqCarViewerManager>},
    {11, "seqCharacterViewer", make<seqCharacterViewer>},
    {sDevTool::kNoMode, "seqSnapshotCar", make<seqSnapshotCar>},
    {10, "seqCarShopDataCheck", make<seqCarShopDataCheck>},
    {16, "seqCarSelectTest", make<seqCarSelectTest>},
    {sDevTool::kNoMode, "seqPredictSample", make<seqPredictSample>},
    {sDevTool::kNoMode, "seqPartReplayEdit", make<seqPartReplayEdit>},
    {23, "seqCourseSelectTest", make<seqCourseSelectTest>},
    {12, "seqDemoViewer", make<seqDemoViewer>},
    {27, "seqTuneShopTest", make<seqTuneShopTest>},
    {sDevTool::kNoMode, "seqRivalChallengeTest", make<seqRivalChallengeTest>},
};

}  // namespace

namespace devtool {

// The table has static storage, so this pointer and the entries the lookups return stay valid for
// the whole run.
const sDevTool* list() { return kTools; }
// Taken from the array's type, so a new line is counted by itself. The table has no end marker; a
// loop over list() has to stop at this count.
size_t count() { return std::size(kTools); }

const sDevTool* byMode(int32_t mode) {
  // Without this test kNoMode would match the first entry that carries it, and byMode(-1) would
  // give seqVostGenerator.
  if (mode < 0) return nullptr;
  for (const sDevTool& t : kTools) {
    if (t.slMode == mode) return &t;
  }
  // Ids in the gaps end here: 13, 14, 15 and 19 have no entry.
  return nullptr;
}

const sDevTool* byName(const char* name) {
  // strcmp must not be given a null pointer.
  if (name == nullptr) return nullptr;
  for (const sDevTool& t : kTools) {
    // The match is exact and minds case: "seqSample" is found, "SeqSample" or "seqSample " is not.
    if (std::strcmp(t.szName, name) == 0) return &t;
  }
  return nullptr;
}

}  // namespace devtool
