# Fuzz targets of the course's readers: the road collision file (made current, then a grid of
# road queries and wall moves over it), the course lights file, the visibility tables of the
# course objects, and the car's reference path with the searches over it. Their seed corpora
# are written by the game tests (CorpusTest, and the visibility tables by the course tests,
# with VANTOR_WRITE_GAME_CORPUS=1) with the course writer of tools/coursewriter.
if(TARGET game)
  vantor_fuzzer(course_roadcollision_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/course_roadcollision_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/course_roadcollision_fuzz)
  vantor_fuzzer(course_lights_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/course_lights_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/course_lights_fuzz)
  vantor_fuzzer(course_visibility_table_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/course_visibility_table_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/course_visibility_table_fuzz)
  vantor_fuzzer(carsim_refpath_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carsim_refpath_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carsim_refpath_fuzz)
endif()
if(TARGET game AND TARGET coursewriter)
  vantor_fuzzer(course_luminance_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/course_luminance_fuzz.cpp
    DEPENDS game coursewriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/course_luminance_fuzz)
endif()
