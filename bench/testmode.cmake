# The test menus: one root tick and drawing of a 30-row page through the cabinet's drawer into
# the debug-text overlay's queue, beside a plain loop that formats the same 30 lines and queues
# them with _sFix::putPlain.
if(TARGET game)
  vantor_bench(testmode_menu_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/testmode_menu_bench.cpp
    DEPENDS game
  )
endif()
