// seqStartMenu: the first screen of a player whose card was read: the player's panel (name,
// avatar, class, car, points, home area, plays left, player team) and three choices: start
// the game, the garage, or the card's contents. It announces once that the tune shop has
// opened, and it sends a player whose last car was not recorded back to the car select. At
// its start it raises the card's power-off penalty counter (a normally completed play lowers
// it again) on its own job descriptor, which it always waits for before it ends, and stops
// when it is terminated. Results: 0 game start, 1 garage, 2 card contents, 3 choose the car
// again. When that job finds the card unit not answering (card error 423), the menu gives way
// to the card error, which calls the staff and stays.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/JobDesc.h"
#include "game/util/Selector.h"

class cRawVostEffect;
class cResourceStorage;
class cVostErrorDialog;
struct sDialogMsg;

// The start menu's notices: no car recorded by the last play, and the tuning shop opened.
namespace rscDialogMessagesUTF8 {
extern const sDialogMsg start_menu_no_car;
extern const sDialogMsg start_menu_shop_open;
}  // namespace rscDialogMessagesUTF8
namespace _sSerial {
class _sSceneDatabase;
}

class seqStartMenu : public cSequence {
public:
  enum RESULT : int32_t { kRESULT_GAME = 0, kRESULT_GARAGE = 1, kRESULT_CARD = 2, kRESULT_CHOOSE_CAR = 3 };
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_NO_CAR = 1,
    kPHASE_LOAD = 2,
    kPHASE_SHOP_NOTICE = 3,
    kPHASE_MENU = 4,
    kPHASE_END_WAIT = 6,
    kPHASE_UNIT_ERROR = 7,
  };
  // The card error of a unit that does not answer.
  static constexpr int32_t kUnitDeadError = 423;
  static constexpr uint8_t kShopNoticeNotShown = 0xFF;
  static constexpr int32_t kMenuSeconds = 20;
  static constexpr int32_t kWarnSeconds = 6;
  static constexpr uint32_t kRecoverFlag = 1u << 26;
  static constexpr uint32_t kTeamMemberFlag = 1u << 31;

  // The three choices, all enabled.
  class cStartMenuSelector : public tSelector<long> {
  public:
    cStartMenuSelector();
  };

  explicit seqStartMenu(cJobDesc* cardJob);
  ~seqStartMenu() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  // Driver name, home area and racer class of the player data into the top bar.
  static void setPlayerParam_TopBar();
  // The menu object's opening lists.
  void setVelostraMenu();
  // The cursor's module list and caption.
  void setVelostraCursor();
  // The player panel's texts and pictures.
  void setVelostraInfo();

  // ---- Members ----
  cJobDesc* pCardJob = nullptr;
  cJobDesc jobPenalty;
  cStartMenuSelector* pSelector = nullptr;
  cResourceStorage* pStorage = nullptr;
  cRawVostEffect* pMenu = nullptr;
  cRawVostEffect* pPlayerPanel = nullptr;
  _sSerial::_sSceneDatabase* pShopIcon = nullptr;
  cVostErrorDialog* pErrorDialog = nullptr;
  int32_t slDeadline = 0;
  // The menu has taken buttons (its cursor moves from this frame on): "input StartMenu" went to
  // the flow log, once.
  bool bTakingButtons = false;

private:
  void tickInitialize();
  void tickNoCar();
  void tickLoad();
  void tickShopNotice();
  void tickMenu();
  void tickEndWait();
  void tickUnitError();
  bool isUnitDead() const;
  bool isShopOpen() const;
  void release();
};
