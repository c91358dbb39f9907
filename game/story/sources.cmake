# The story mode: the mode root and the loading of a rival's race, the rival select, the rival
# talk, the story race, the result and the conquest, the continue step, the ending, and the
# progress helpers they share.
list(APPEND GAME_SOURCES
  story/SeqAreaConquered.cpp
  story/SeqRivalSelect.cpp
  story/SeqRivalTalk.cpp
  story/SeqStoryContinue.cpp
  story/SeqStoryEnding.cpp
  story/SeqStoryLoadResource.cpp
  story/SeqStoryMode.cpp
  story/SeqStoryRace.cpp
  story/SeqStoryResult.cpp
  story/StoryMaker.cpp
  story/StoryProgress.cpp
)
