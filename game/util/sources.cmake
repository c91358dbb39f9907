# game/util: the game's utilities: files and settings, text, time and value helpers, the command
# queue, delayed callbacks, the ring buffer, small tasks, the job thread pool and action
# parameters.
list(APPEND GAME_SOURCES
  util/ActionParam.cpp
  util/CommandQueue.cpp
  util/DebugMemDiff.cpp
  util/DelayCallbackManager.cpp
  util/FileUtil.cpp
  util/JobDesc.cpp
  util/JobThread.cpp
  util/PetitTask.cpp
  util/PetitTaskManager.cpp
  util/RingQueueBuffer.cpp
  util/SettingFile.cpp
  util/SettingFile_load.cpp
  util/SettingFile_save.cpp
  util/Utility_text.cpp
  util/Utility_time.cpp
  util/Utility_value.cpp
  util/WorkerThread.cpp
)
