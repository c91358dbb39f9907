// Private to the media kit: the sound kit's steps that ADXM_ExecMain runs.
#pragma once

namespace media::detail {

// One ADX step: partitions finish loading, streams and channels advance by the ADX step.
void stepSoundKitAdx();
// The mixer's rendering for the output, when the calling thread is not the one that set the
// sound up.
void serveSoundOutput();

}  // namespace media::detail

#include <cstdint>

namespace media::detail {

// Enters one call into the call log.
void logCall(const char* name, const void* object, int64_t i0 = 0, int64_t i1 = 0, int64_t i2 = 0, double f0 = 0,
             double f1 = 0, double f2 = 0, double f3 = 0);

// The movie player's start from a file, after Players.cpp has recorded the request.
struct MovieStart;
void startMovieFile(void* player, const char* path);

}  // namespace media::detail
