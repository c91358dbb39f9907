# The sound kit's mixer: one second of 48 kHz stereo from 32 pitched, panned voices, beside a
# plain loop that sums the same voices resampled beforehand, and as a share of real time.
if(TARGET media)
  vantor_bench(media_sound_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media_sound_bench.cpp
    DEPENDS media
  )
endif()
