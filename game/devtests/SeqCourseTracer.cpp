// seqCourseTracer: the course picker child, the course and its path camera, and the panel.
#include "game/devtests/SeqCourseTracer.h"

#include "engine/system/Fix.h"
#include "game/camera/PathCamera.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/GUIPack.h"
#include "game/devtests/SeqTimer.h"
#include "game/devtools/SimpleCourseSelect.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/ui/UIContainers.h"
#include "game/util/ui/UIControl.h"

namespace {

// The chooser's course selector; nothing makes one.
SimpleCourseSelector* s_pSelector = nullptr;

// Null both for a missing course and for one whose model is not a cCourseModel, since dynamic_cast
// passes a null pointer through. Callers therefore need a single test.
cCourseModel* modelOf(const cCourse* course) {
  return course != nullptr ? dynamic_cast<cCourseModel*>(course->pModel) : nullptr;
}

}  // namespace

seqCourseTracer::~seqCourseTracer() { releaseAll(); }

// Deletes the old pack first, so a second call rebuilds the panel instead of leaking it. The tab
// hangs under the debugger's top UI only when there is one; the pack is filled either way, so
// onUpdate can read its boxes without a debugger.
void seqCourseTracer::initializeUI() {
  delete pPack;
  pPack = new cGUIPack;
  pPack->pTab = new cTabUI;
  pPack->pTab->setName("course tracer");
  pPack->pTab->setPosition({80.0f, 480.0f});
  if (iRendererDebugger* debugger = cRenderer::getDebugger()) {
    if (iUIControl* top = debugger->getTopUI()) top->addChild(pPack->pTab, iUIControl::kAPPEND);
  }
  auto* panel = new cNullUI;
  panel->setName("LOD Checker");
  pPack->pTab->addChild(panel, iUIControl::kAPPEND);
  pPack->pPanel = panel;
  pPack->slRow = 1;
  // The label constants are also the keys that onUpdate hands to isChecked, so a box and its
  // reader must use the same constant.
  for (const char* label : {kHighCourse, kMiddleCourse, kLowestCourse}) pPack->addCheckBoxes(label);
  pPack->addEmptyRow();
  for (const char* label : {kHighTree, kMiddleTree, kLowestTree}) pPack->addCheckBoxes(label);
  pPack->addEmptyRow();
  pPack->addCheckBoxes(kMountain);
  pPack->addEmptyRow();
  pPack->addCheckBoxes(kGallery);
}

void seqCourseTracer::onCreate(void*) {
  slTimer = seqtimer::create();
  if (sTimerData* t = seqtimer::get(slTimer)) t->start = seqtimer::now();
  slPathCamera = -1;
  // The picker runs as a child of this sequence, and its result comes back through
  // childTerminationHandler. With no manager, or a refused registration, no child reports and the
  // phase stays at choosing until the exit key.
  if (cSequenceManager* manager = cSequenceManager::_pInstance) {
    auto* picker = new seqSimpleCourseSelect;
    // A negative result means the manager did not take the picker, so it is still owned here and
    // has to be deleted.
    if (manager->regist(picker, slHandle, false) < 0) delete picker;
  }
  pCourse = nullptr;
  initializeUI();
  setPhase(kPHASE_CHOOSING);
}

// Replaces whatever course and path camera are there, so it may be called again. The whole code
// goes to cCourse::create, while the table lookup uses its low byte alone: 0x20003 looks up course
// 3.
void seqCourseTracer::startTracing(uint32_t code, bool resetEffects) {
  delete pCourse;
  pCourse = new cCourse;
  pCourse->create(code, true);
  if (cCourseModel* model = modelOf(pCourse)) model->setEnableCulling(true);

  const cCourseDB* courses = cCourseDB::_pInstance;
  const cCourseData* record = courses != nullptr ? courses->getCourse(static_cast<int32_t>(code & 0xFFu)) : nullptr;
  // The old slot is given up before slPathCamera is overwritten; the other way round its number
  // would be lost and the old camera would stay. Without a course record the new camera gets an
  // empty path name.
  devcamera::remove(devcamera::current(), slPathCamera);
  slPathCamera = devcamera::addActive(devcamera::current(), new cPathCamera(record != nullptr ? record->szCenterPath : ""));

  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->setEnableDrawCarSpecularMap(false);
    renderer->bDrawBackMirror = false;
    if (resetEffects) {
      renderer->bEnableDOF = false;
      renderer->setTone(1.0f, 1.0f, 1.0f);
    }
  }
  // Set last: from here on onDraw draws the course and onUpdate reads the panel, and both expect
  // the course to be in place.
  setPhase(kPHASE_TRACING);
}

// The picker's result is itself the course code. The phase test lets just the first result
// through, so a child ending during tracing cannot rebuild the course.
void seqCourseTracer::childTerminationHandler(long, long result) {
  if (slPhase != kPHASE_CHOOSING) return;
  startTracing(static_cast<uint32_t>(result), true);
}

void seqCourseTracer::tickCourseSelect() {
  if (s_pSelector == nullptr) return;
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  if ((pressed & 0x2000u) != 0) s_pSelector->move(-1);
  if ((pressed & 0x4000u) != 0) s_pSelector->move(1);
  if ((pressed & (0x10u | 0x1u)) != 0) {
    const int32_t i = s_pSelector->getCursor();
    const cCourseDB* courses = cCourseDB::_pInstance;
    const int32_t variant = courses != nullptr ? courses->getCourseType(i) : 0;
    // Course index in bits 0-7, course type in bits 16-19: index 3 of type 2 gives 0x20003.
    // Passing false leaves depth of field and tone as they are.
    startTracing((static_cast<uint32_t>(i) & 0xFFu) | ((static_cast<uint32_t>(variant) & 0xFu) << 16), false);
  }
}

void seqCourseTracer::onTick(void*) {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui != nullptr && (ui->ulTrg & kKEY_EXIT) != 0) kill();
}

void seqCourseTracer::onUpdate(void*) {
  // Runs before the phase test, so the model is updated whether or not the panel is read this
  // frame.
  if (pCourse != nullptr) pCourse->updateModel();
  if (slPhase == kPHASE_CHOOSING || pPack == nullptr) return;
  cCourseModel* model = modelOf(pCourse);
  if (model == nullptr) return;
  // The lowest course box is shown but read by nothing: the course objects have two draw flags.
  model->setDrawFlagCourse(pPack->isChecked(kHighCourse), pPack->isChecked(kMiddleCourse));
  model->setDrawFlagTrees(pPack->isChecked(kHighTree), pPack->isChecked(kMiddleTree), pPack->isChecked(kLowestTree));
  model->setEnableDraw(cCourseModel::MODEL_MOUNTAIN, pPack->isChecked(kMountain));
  model->setEnableDraw(cCourseModel::MODEL_GALLERY, pPack->isChecked(kGallery));
}

void seqCourseTracer::onDraw(void*) {
  if (slPhase != kPHASE_TRACING) return;
  if (pCourse != nullptr) pCourse->drawModel();
  _sFix::put(1, 7, _sFix::kFIX_COLOR_WHITE, "ESC: Exit");
  _sFix::put(1, 8, _sFix::kFIX_COLOR_WHITE, "U/D: Speed Change");
  _sFix::put(1, 9, _sFix::kFIX_COLOR_WHITE, "L/R: LookAround");
  _sFix::put(1, 10, _sFix::kFIX_COLOR_WHITE, "HOME: Stop");
}

// Called from onExit and again from the destructor. The deleted pointers are set to null so that
// the second pass deletes nothing twice.
void seqCourseTracer::releaseAll() {
  devcamera::remove(devcamera::current(), slPathCamera);
  delete pPack;
  pPack = nullptr;
  delete pCourse;
  pCourse = nullptr;
  delete s_pSelector;
  s_pSelector = nullptr;
  seqtimer::release(slTimer);
}

void seqCourseTracer::onExit(void*) {
  releaseAll();
  // Runs whether or not tracing ever began, and sets the same values as startTracing does with
  // resetEffects.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->bEnableDOF = false;
    renderer->setTone(1.0f, 1.0f, 1.0f);
  }
}
