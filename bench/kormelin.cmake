# The object framework's core: creating, cloning and destroying small objects of a registered
# class, against new and delete of a plain struct of the same size.
if(TARGET kormelin)
  vantor_bench(kormelin_core_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kormelin_core_bench.cpp
    DEPENDS kormelin)
endif()
