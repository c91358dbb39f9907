# Fuzz target of the force-feedback driver's status reader: bytes from the wheel board's line
# on a pseudo-terminal, read through GetRecv_ and ExecAdvTest_. Its seed corpus is written by
# the cabinet tests (WheelCorpusTest, with VANTOR_WRITE_WHEEL_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_wheel_status
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_wheel_status_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_wheel_status)
endif()
