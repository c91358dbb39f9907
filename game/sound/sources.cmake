# game/sound: the sound manager over the sound kit, cue sheets and their voices, the cue-sheet
# schema, the movie player, and the engine sound of the player's car and of the other cars.
list(APPEND GAME_SOURCES
  sound/CueSheet.cpp
  sound/CueSheetADX.cpp
  sound/CueSheetAudio.cpp
  sound/EngineSound.cpp
  sound/EngineSoundOtherCar.cpp
  sound/EngineSound_tables.cpp
  sound/Manager.cpp
  sound/PlaySFD.cpp
  sound/SoundTables.cpp
  sound/AppModule_sound.cpp
  sound/cuesheet.cpp
)
