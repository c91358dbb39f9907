# Fuzz targets of the card-unit stand-in's readers: the mailbox commands the game posts
# (CardUnitService::poll and serve) and the lines of its control FIFO (pollControl,
# handleControlLine). Seeds: a card play's commands on a whole card, on a damaged one and on
# the wrong side up; the lines of viderozeruz and the tests, with a burst and a line too long.
if(TARGET cardunit)
  vantor_fuzzer(cabinet_cardunit_mailbox
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_cardunit_mailbox_fuzz.cpp
    DEPENDS cardunit
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_cardunit_mailbox)
  vantor_fuzzer(cabinet_cardunit_control
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cabinet_cardunit_control_fuzz.cpp
    DEPENDS cardunit
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cabinet_cardunit_control)
endif()
