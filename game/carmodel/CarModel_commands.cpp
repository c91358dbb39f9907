// cCarModel's build queue: posting, running and naming the build commands.
#include "game/carmodel/CarModel.h"

#include "game/util/CommandQueue.h"

void cCarModel::postCommand(COMMAND_ID, unsigned long, long) {}
bool cCarModel::processCommand() { return true; }
void cCarModel::processAllCommands() {}
bool cCarModel::runBuildCommands() { return true; }
unsigned long cCarModel::getUnprocessedCommandNumber() const { return 0; }
const char* cCarModel::getCommandName(COMMAND_ID) { return "UNKNOWN"; }
void cCarModel::createLightObj(COURSE_WEATHER) {}
void cCarModel::destroyLightObj() {}
bool cCarModel::onWaitForLoadedResource(unsigned long) { return true; }
void cCarModel::onSetSceneManager(unsigned long) {}
void cCarModel::onSetBaseSortGroup(unsigned long) {}
void cCarModel::onSetEnableDrawPerson(bool) {}
