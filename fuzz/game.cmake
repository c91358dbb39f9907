# Fuzz targets of the game's readers: the settings file (both readers, the category walk and a
# save and reload), the byte-text functions (URL decoding, the Shift-JIS and EUC-JP
# conversions, comma pieces) and the cabinet's stored records (operator record, bookkeeping,
# card copies, rankings). Their seed corpora are written by the game tests (CorpusTest,
# with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_settings_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_settings_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_settings_fuzz)
  vantor_fuzzer(game_text_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_text_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_text_fuzz)
  vantor_fuzzer(game_backup_records_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_backup_records_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_backup_records_fuzz)
endif()
