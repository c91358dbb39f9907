// The fatal-error screen and its messages.
#include "game/sequence/boot/SeqErrorDisp.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/sequence/boot/BootCommon.h"

namespace rscDialogMessagesUTF8 {

// One text for both languages.
const sDialogMsg systemerr_jvs_com = {3,
                                      true,
                                      {"Error 11 ", "JVS I/O board is not connected to main board. "},
                                      {"Error 11 ", "JVS I/O board is not connected to main board. "}};
const sDialogMsg systemerr_jvs_notfullfill = {3,
                                              true,
                                              {"Error 12 ", "JVS I/O board does not fulfill the game spec. "},
                                              {"Error 12 ", "JVS I/O board does not fulfill the game spec. "}};
const sDialogMsg systemerr_eth0_linkdown = {3,
                                            true,
                                            {"Error 520 ", "Network Cable Disconnected. "},
                                            {"Error 520 ", "Network Cable Disconnected. "}};
// The fallback of messageFor, so it names no error number.
const sDialogMsg systemerr_unknown = {3, true, {"Error ", "Unknown Error. "}, {"Error ", "Unknown Error. "}};

}  // namespace rscDialogMessagesUTF8

void seqErrorDisp::makeName() { setName("ErrorDisp"); }

// Returns a reference to a constant that lives as long as the program, so the caller may keep it.
// A new error code needs its own case here, or it shows as unknown.
const sDialogMsg& seqErrorDisp::messageFor(int32_t errorCode) {
  switch (errorCode) {
    case cApplication::kERROR_JVS_NO_NODE:
      return rscDialogMessagesUTF8::systemerr_jvs_com;
    case cApplication::kERROR_JVS_MISMATCH:
      return rscDialogMessagesUTF8::systemerr_jvs_notfullfill;
    case cApplication::kERROR_ETHERNET_DOWN:
      return rscDialogMessagesUTF8::systemerr_eth0_linkdown;
    default:
      return rscDialogMessagesUTF8::systemerr_unknown;
  }
}

void seqErrorDisp::onCreate(void*) {
  // Coins stop turning into credits.
  _sInterfaceJvsManager::setUseCredit(false);
  cApplication* app = cApplication::pInst;
  // Under the test flag the players are left running. Without an application the call is made but
  // returns at once.
  if (app == nullptr || !app->bTestFlag) boot::silenceApplication();
  if (app != nullptr) app->ulGameMode = cApplication::kGAME_MODE_ERROR;
  if (cFeedback* f = boot::feedback()) f->servoOff();
  // Only this flag is added; the other bits of ulFlags keep their values.
  _sSystem::ulFlags |= _sSystem::kFLAG_FIX_ENABLE;
  if (cVostManager* m = cVostManager::g_pVostManager) {
    // The dialog has to exist before showDialog, which drops the message when there is none.
    m->createMessageDialog();
    boot::showDialog(messageFor(app != nullptr ? app->slErrorCode : 0));
  }
}

// Does nothing until the test flag and the test switch are both set, so without the flag this
// sequence never ends itself.
void seqErrorDisp::onTick(void*) {
  const cApplication* app = cApplication::pInst;
  const cUi* ui = cUi::pInstance;
  if (app == nullptr || !app->bTestFlag || ui == nullptr || (ui->ucSystemSw & cUi::kSYSTEM_TEST) == 0) return;
  if (cFeedback* f = boot::feedback()) f->servoOff();
  // The backup memory is written before the jump to the test mode is prepared, so the bookkeeping
  // is stored by then.
  boot::backupUpdate();
  arcade::_sArcadeManager::prepareJumpToTestMode();
  // The result is set before kill, so it is in place when the sequence ends.
  slResult = kRESULT_TESTMODE;
  kill();
}

void seqErrorDisp::onExit(void*) {
  // Pairs with createMessageDialog in onCreate. The manager is looked up again because it may be
  // gone by now.
  if (cVostManager* m = cVostManager::g_pVostManager) m->disposeMessageDialog();
}
