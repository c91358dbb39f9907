# Fuzz target of the Linux joystick device reader (the js_event stream behind port 2 of the
# engine's input service). Its seed corpus is written by the engine tests
# (JoystickCorpus.Seeds, with VANTOR_WRITE_JOYSTICK_CORPUS=1).
if(TARGET engine)
  vantor_fuzzer(engine_joystick
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_joystick_fuzz.cpp
    DEPENDS engine
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/engine_joystick)
endif()
