# game/util: the game's utilities: files and settings, text, time and value helpers, the command
# queue, delayed callbacks, the ring buffer, small tasks, the job thread pool, action
# parameters, the cabinet services (configuration, operator record, backup memory,
# bookkeeping, card copies, credits, the cabinet system), geometry, course paths and corners,
# the wavelet transform, GIF and TGA images, the bad-word checker and the outline-text printer.
list(APPEND GAME_SOURCES
  util/Arcade.cpp
  util/Arith.cpp
  util/Arith_shapes.cpp
  util/Backup.cpp
  util/Backup_eeprom.cpp
  util/BookKeeping.cpp
  util/CardBackup.cpp
  util/Config.cpp
  util/Credit.cpp
  util/DeveloperSwitch.cpp
  util/CreditAM.cpp
  util/CreditPC.cpp
  util/CreditSprite.cpp
  util/CommandQueue.cpp
  util/CornerSegment.cpp
  util/DebugMemDiff.cpp
  util/DelayCallbackManager.cpp
  util/FileUtil.cpp
  util/FitPrint.cpp
  util/GIFImage.cpp
  util/GIFImage_lzw.cpp
  util/GIFImage_palette.cpp
  util/JobDesc.cpp
  util/MD5.cpp
  util/JobThread.cpp
  util/NGWordChecker.cpp
  util/NetConfig.cpp
  util/PathUtil.cpp
  util/PathUtil_search.cpp
  util/PetitTask.cpp
  util/PetitTaskManager.cpp
  util/Primitive.cpp
  util/Ranker.cpp
  util/RingQueueBuffer.cpp
  util/SettingFile.cpp
  util/SimpleSprite.cpp
  util/SettingFile_load.cpp
  util/SettingFile_save.cpp
  util/Strip.cpp
  util/StartupSettings.cpp
  util/System.cpp
  util/TGAImage.cpp
  util/Utility_cabinet.cpp
  util/Utility_text.cpp
  util/Utility_time.cpp
  util/Utility_value.cpp
  util/VehicleBytes.cpp
  util/Wavelet.cpp
  util/WallClock.cpp
  util/WorkerThread.cpp
)
