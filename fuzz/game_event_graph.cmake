# Fuzz target of the event graph panel's picture: the bytes are a header (the picture's width
# and height, the five event values, the event flags, the graph type and mode, the packed
# distribution) and the template "graph_tex.bin" after it; the layout is made and the bars are
# filled into a buffer of exactly the picture's size. Seeds: the data tree's template with
# headers, and short, empty and odd-length templates.
if(TARGET game)
  vantor_fuzzer(game_event_graph_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_event_graph_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_event_graph_fuzz)
endif()
