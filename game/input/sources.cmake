# game/input: the interface base, the input drivers (cabinet JVS and PC) and the force-feedback
# driver of the wheel.
list(APPEND GAME_SOURCES
  input/Feedback.cpp
  input/FeedbackSCI.cpp
  input/FeedbackSCI_init.cpp
  input/Ui.cpp
  input/UiHost.cpp
  input/UiJVS.cpp
  input/UiPc.cpp
  input/Ui_keys.cpp
)
