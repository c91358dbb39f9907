# game/testmode: the operator test mode on the menu library of testmode/tcl: the general items
# and menus, the counter and time texts, the cabinet's drawer and key mapping, the network
# probes, the pages (input test and assignments, output test, force feedback, adjustments,
# closing time, game assignments, bookkeeping, backup clear, card test and restoration,
# network tests, the unlinked pages), the main menu and the test mode's sequence.
include(${CMAKE_CURRENT_LIST_DIR}/tcl/sources.cmake)
list(APPEND GAME_SOURCES
  testmode/AmText.cpp
  testmode/MenuBackupDataClear.cpp
  testmode/MenuBookkeeping.cpp
  testmode/MenuBookkeepingUnlinked.cpp
  testmode/MenuCardRestoration.cpp
  testmode/MenuCardTest.cpp
  testmode/MenuCustomMain.cpp
  testmode/MenuAdjustmentPedal.cpp
  testmode/MenuAdjustmentSteering.cpp
  testmode/MenuCloseSetting.cpp
  testmode/MenuForceFeedback.cpp
  testmode/MenuGameAssignments.cpp
  testmode/MenuInputAssignments.cpp
  testmode/MenuInputTest.cpp
  testmode/MenuNetworkTest.cpp
  testmode/MenuOutputTest.cpp
  testmode/MenuUnlinked.cpp
  testmode/SeqTestmode.cpp
  testmode/TclBookkeepingPage.cpp
  testmode/TclCardImage.cpp
  testmode/TclGeneralBackupClearItem.cpp
  testmode/TclGeneralCloseSettingMenu.cpp
  testmode/TclGeneralContinuousMenu.cpp
  testmode/TclGeneralIntegerItem.cpp
  testmode/TclGeneralNetworkProbes.cpp
  testmode/TclGeneralOutputItem.cpp
  testmode/TclLinkItemCustom.cpp
  testmode/TclNetworkReplies.cpp
  testmode/TclStandardDraw.cpp
  testmode/TclSystem.cpp
)
