# Fuzz targets of the binary object stream: the stream reader itself, and the serializer's
# reading from memory (header-only reads, imports resolved against a reference database).
# Both link the stream test schema, so that records build real objects. Their seed corpora
# are written by the kormelin tests StreamCorpus.SeedsReadBack and (damaged array counts, for
# the stream reader) StreamCountLimit.HugeCountsAreRefusedWithoutALargeAllocation when
# KORMELIN_STREAM_CORPUS_DIR names the corpus folder; inputs found by fuzzing are kept beside
# them.
if(TARGET kormelin)
  foreach(target stream serializer)
    vantor_fuzzer(kormelin_${target}_fuzzer
      SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kormelin_${target}_fuzzer.cpp
      DEPENDS kormelin kormelin_stream_schema
      CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/kormelin_${target}_fuzzer)
  endforeach()
endif()
