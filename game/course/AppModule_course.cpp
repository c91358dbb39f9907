// The course's entry of the race's creators: the race builds its course as a cCourse, and the
// course its drawable model as a cCourseModel.
#include "game/app/AppModules.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"

namespace {

iRaceCourse* newCourse() { return new cCourse; }

void install(cAppModules& modules) {
  modules.race.newCourse = newCourse;
  iCourseModel::install(cCourseModel::make);
}

const cAppModuleInstaller g_installer(install);

}  // namespace
