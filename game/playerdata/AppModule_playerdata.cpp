// The player data's entries of the application's modules: the card interface (stepped every
// frame, ended beside the input drivers), the course and car tables, the player database (the
// request objects), and the rival table (made after the request objects, since it reads the
// other two; deleted before them).
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/PlayerDB_C.h"
#include "game/playerdata/RealCardIF.h"
#include "game/playerdata/RivalDB.h"
#include "game/playerdata/ScreenshotDB.h"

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
}

void destroyTables(cApplication&) {
  delete cCarDB::_pInstance;
  delete cCourseDB::_pInstance;
}

// The player database over the game-server clients, published as the cPlayerDB singleton.
void createRequests(cApplication&) {
  if (cPlayerDB::_pInstance == nullptr) cPlayerDB::_pInstance = new cPlayerDB_C;
  // The screenshot database beside it, from the maker its unit installed.
  if (cScreenshotDB::_pInstance == nullptr && cScreenshotDB::_pMake != nullptr) {
    cScreenshotDB::_pInstance = cScreenshotDB::_pMake();
  }
}

void destroyRequests(cApplication&) {
  delete cScreenshotDB::_pInstance;
  cScreenshotDB::_pInstance = nullptr;
  delete cPlayerDB::_pInstance;
  cPlayerDB::_pInstance = nullptr;
}

void createRivals(cApplication&) { cRivalDB_Dynamic::create(); }

void destroyRivals(cApplication&) { delete cRivalDB::_pInstance; }

void install(cAppModules& modules) {
  modules.card.create = createCard;
  modules.card.destroy = destroyCard;
  modules.tables.create = createTables;
  modules.tables.destroy = destroyTables;
  modules.requests.create = createRequests;
  modules.requests.destroy = destroyRequests;
  modules.rivals.create = createRivals;
  modules.rivals.destroy = destroyRivals;
}

const cAppModuleInstaller g_installer(install);

}  // namespace
