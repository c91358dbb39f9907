# The file library: 1,000 files of 64 KiB loaded through the file manager's per-frame pass
# against plain reads of the same files (and the fewest calls a load that checks its paths when
# it starts could make against the same plain reads), and packed archive members expanded on 1 and on 4
# workers. The archives are made with the tests' format writer.
if(TARGET files)
  vantor_bench(files_bench
    SOURCES
      ${CMAKE_CURRENT_SOURCE_DIR}/files_bench.cpp
    DEPENDS files files_test_support
  )
endif()
