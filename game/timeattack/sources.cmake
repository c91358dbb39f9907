# The time attack: the mode root, the condition select, the event preparation, the continue step, the loading
# steps they share and the refusal of a course that cannot be raced (the story's load uses it too).
list(APPEND GAME_SOURCES
  timeattack/SeqTimeAttackMode.cpp
  timeattack/SeqTAEventPrepare.cpp
  timeattack/SeqTAContinue.cpp
  timeattack/SeqTACondSelect.cpp
  timeattack/TALoading.cpp
  timeattack/CourseRefusal.cpp
  timeattack/TimeAttackMaker.cpp
  timeattack/SeqTARace.cpp
  timeattack/SeqTAResult.cpp
  timeattack/SeqTAResult_tables.cpp
)
