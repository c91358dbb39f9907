# game/testmode/tcl: the test-menu library, independent of the game: the locator and drawer,
# the item, menu and root classes, and the item kinds.
list(APPEND GAME_SOURCES
  testmode/tcl/TclCloseTimeSettingItem.cpp
  testmode/tcl/TclCursorItem.cpp
  testmode/tcl/TclDraw.cpp
  testmode/tcl/TclGuideItem.cpp
  testmode/tcl/TclIntegerItem.cpp
  testmode/tcl/TclIpadrItem.cpp
  testmode/tcl/TclItem.cpp
  testmode/tcl/TclLinkItem.cpp
  testmode/tcl/TclMenu.cpp
  testmode/tcl/TclStringItem.cpp
  testmode/tcl/TclTest.cpp
  testmode/tcl/TclTitleItem.cpp
  testmode/tcl/TclToggleItem.cpp
)
