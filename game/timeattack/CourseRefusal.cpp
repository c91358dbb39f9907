// cCourseRefusal: the error dialog of a course that cannot be raced, and the test for it.
#include "game/timeattack/CourseRefusal.h"

#include "game/app/Race.h"
#include "game/app/Sequence.h"
#include "game/course/Course.h"
#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/sequence/SeqCommon.h"

cCourseRefusal::~cCourseRefusal() { cVostErrorDialog::disposeErrorDialog(pDialog); }

const cCourse* cCourseRefusal::refusedCourse(const cRace& race) {
  const auto* course = dynamic_cast<const cCourse*>(race.pCourse);
  return course != nullptr && !course->isRaceable() ? course : nullptr;
}

std::string cCourseRefusal::courseName(const cCourse& course) {
  const cCourseData* record = course.getData();
  if (record == nullptr) return "The course";
  return record->szName[0] != '\0' ? record->szName : record->szIdentifier;
}

void cCourseRefusal::start(const cCourse& course) {
  const char* part = course.getUnusablePart() != nullptr ? course.getUnusablePart() : cCourse::kUnusableRecord;
  astrText[0] = kHeading;
  astrText[1] = courseName(course) + " cannot be raced:";
  astrText[2] = std::string("its ") + part + " cannot be used.";
  astrText[3] = "Please call the staff.";
  astrText[4].clear();
  astrText[5].clear();
  cVostErrorDialog::disposeErrorDialog(pDialog);
  pDialog = cVostErrorDialog::createErrorDialog();
  const char* texts[6];
  for (int32_t i = 0; i < 6; ++i) texts[i] = astrText[i].c_str();
  pDialog->set(texts);
  pDialog->start();
  slCloseAt = seqcommon::deadlineIn(kShownMs);
  bClosing = false;
}

cCourseRefusal* cCourseRefusal::begin(const cCourse& course, cSequence& step) {
  if (cVostManager* vost = cVostManager::g_pVostManager) vost->FadeReset();
  auto* refusal = new cCourseRefusal;
  refusal->start(course);
  step.logFlowStep(("refused Course: " + courseName(course)).c_str());
  return refusal;
}

bool cCourseRefusal::tick() {
  if (pDialog == nullptr) return true;
  if (!bClosing) {
    if (!seqcommon::isTimeReached(slCloseAt)) return false;
    pDialog->stop();
    bClosing = true;
  }
  return pDialog->isEnd();
}
