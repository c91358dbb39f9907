// The player data's entries of the application's modules: the card interface (stepped every
// frame, ended beside the input drivers) and the game databases' tables, course, car and
// rival, made in that order and deleted in the reverse one.
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RealCardIF.h"
#include "game/playerdata/RivalDB.h"

namespace {

class cCardStep final : public iAppCard {
public:
  void execute() override {
    if (cCardIF::pInstance != nullptr) cCardIF::pInstance->execute();
  }
  void terminate() override {
    if (cCardIF::pInstance != nullptr) cCardIF::pInstance->terminate();
  }
};

cCardStep g_cardStep;

void createCard(cApplication& app) {
  auto* card = new cRealCardIF;
  // Published as Card() and as the card seam, through which the session's penalty counters
  // and the bookkeeping reach the card.
  cCardIF::publish(card);
  card->initialize();
  app.getModules()->card.pSeam = &g_cardStep;
}

void destroyCard(cApplication& app) {
  app.getModules()->card.pSeam = nullptr;
  cCardIF* card = cCardIF::pInstance;
  cCardIF::publish(nullptr);
  delete card;
}

void createTables(cApplication&) {
  cCourseDB_Dynamic::create();
  cCarDB_CSV::create();
  cRivalDB_Dynamic::create();
}

void destroyTables(cApplication&) {
  delete cRivalDB::_pInstance;
  cRivalDB::_pInstance = nullptr;
  delete cCarDB::_pInstance;
  delete cCourseDB::_pInstance;
}

void install(cAppModules& modules) {
  modules.card.create = createCard;
  modules.card.destroy = destroyCard;
  modules.tables.create = createTables;
  modules.tables.destroy = destroyTables;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
