// The course's entry of the race's creators: the race builds its course as a cCourse.
#include "game/app/AppModules.h"
#include "game/course/Course.h"

namespace {

iRaceCourse* newCourse() { return new cCourse; }

void install(cAppModules& modules) { modules.race.newCourse = newCourse; }

const cAppModuleInstaller g_installer(install);

}  // namespace
