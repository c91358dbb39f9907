# The display list's restart rewrite of 1,048,576 indices of joined strips beside a plain
# index-by-index copy of the same span, side by side with the ratio.
if(TARGET engine)
  vantor_bench(engine_display_list_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_display_list.cpp
    DEPENDS engine
  )
endif()
