# The scene database's asynchronous load: the main thread's share (queueing, the per-frame polls
# of the finished flag, the hand-over) beside a synchronous read of the same 8 MiB image.
if(TARGET engine)
  vantor_bench(engine_scenedb_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_scenedb.cpp
    DEPENDS engine
  )
endif()
