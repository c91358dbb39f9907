# game/util: the game's utilities: files and settings, text, time and value helpers, the command
# queue, delayed callbacks, the ring buffer, small tasks, the job thread pool, action
# parameters and the cabinet services (configuration, operator record, backup memory,
# bookkeeping, card copies, credits, the cabinet system).
list(APPEND GAME_SOURCES
  util/ActionParam.cpp
  util/Arcade.cpp
  util/Backup.cpp
  util/Backup_eeprom.cpp
  util/BookKeeping.cpp
  util/CardBackup.cpp
  util/Config.cpp
  util/Credit.cpp
  util/CreditAM.cpp
  util/CreditPC.cpp
  util/CommandQueue.cpp
  util/DebugMemDiff.cpp
  util/DelayCallbackManager.cpp
  util/FileUtil.cpp
  util/JobDesc.cpp
  util/JobThread.cpp
  util/NetConfig.cpp
  util/PetitTask.cpp
  util/PetitTaskManager.cpp
  util/Ranker.cpp
  util/RingQueueBuffer.cpp
  util/SettingFile.cpp
  util/SettingFile_load.cpp
  util/SettingFile_save.cpp
  util/System.cpp
  util/Utility_cabinet.cpp
  util/Utility_text.cpp
  util/Utility_time.cpp
  util/Utility_value.cpp
  util/WallClock.cpp
  util/WorkerThread.cpp
)
