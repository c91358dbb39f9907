# Fuzz target of the web-ranking code reader: a time value, a name and a code text into
# decodePassword. Seeds: codes the encoder wrote for extreme records, names of both character
# tables and the edge time values, and a few malformed texts.
if(TARGET game)
  vantor_fuzzer(attract_webrank
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/attract_webrank_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/attract_webrank)
endif()
