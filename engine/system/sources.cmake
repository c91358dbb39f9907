# engine/system: the engine system, main loop, clocks, storage, input service and overlay queue.
list(APPEND ENGINE_SOURCES
  system/Fix.cpp
  system/Interface.cpp
  system/MatrixStack.cpp
  system/Storage.cpp
  system/System.cpp
  system/System_main.cpp
  system/System_hooks.cpp
  system/System_time.cpp
  system/WorkerPool.cpp
)
