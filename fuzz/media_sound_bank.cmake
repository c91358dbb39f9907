# Fuzz target of the sound kit's bank readers and what plays them: cue-sheet images (parts,
# layers and their sample blocks), archives and movie sound tracks, each loaded into the kit
# and mixed a few blocks. The first byte chooses. Its seed corpus, from the data tree's files,
# is written by the game tests (SoundCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET media)
  vantor_fuzzer(media_sound_bank_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media_sound_bank_fuzz.cpp
    DEPENDS media
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/media_sound_bank_fuzz)
endif()
