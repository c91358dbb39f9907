# The built course model's frame, update and draw with packets recorded and not executed, beside
# the course pieces' own object-set draw (the peer); and the longest build poll of a whole build
# against its 15 ms budget. Runs the course model test fixture's circuit on the tests' renderer
# set-up (hence GoogleTest), needs DISPLAY.
if(VANTOR_BENCH AND VANTOR_TESTS AND TARGET game AND TARGET gameshadergen AND TARGET GTest::gtest)
  vantor_bench(course_model_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/course_model_bench.cpp
            ${PROJECT_SOURCE_DIR}/engine/tests/ShaderTree.cpp
            ${PROJECT_SOURCE_DIR}/engine/tests/SchemaSupport.cpp
    DEPENDS game shadergen gameshadergen mkscenedb_maker coursewriter GTest::gtest
  )
endif()
