# Fuzz targets of the after-game steps' readers of outside bytes: the screenshot server's reply
# to an upload, and the card frame calendar files. Seeds: the tests' screenshot server's replies
# (accepted, refused by code) and the data tree's three calendar files.
if(TARGET game)
  vantor_fuzzer(game_screenshot_reply_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_screenshot_reply_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_screenshot_reply_fuzz)
endif()
if(TARGET game)
  vantor_fuzzer(game_frame_calendar_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_frame_calendar_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_frame_calendar_fuzz)
endif()
