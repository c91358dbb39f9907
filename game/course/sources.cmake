# game/course: the course's records the race embeds: a racer's progress with its trip counter
# and the road query's result records.
list(APPEND GAME_SOURCES
  course/CourseProgress.cpp
)
