// The media kit's processing step and the controls of this machine's kit.
//
// ADXM_ExecMain carries every pending read forward by up to media::sectorsPerStep() sectors.
// A program may instead (or as well) start the server thread, which serves pending reads as
// soon as they are issued. The other controls exist for tests and benchmarks: they shape how
// fast reads progress and let a test make reads fail.
#pragma once

#include <cstdint>

// One step of the kit's processing: pending reads make progress, and the files of handles
// closed since the last step are given back to the system.
void ADXM_ExecMain();

namespace media {

// The file part of a processing step alone: pending reads make progress and closed handles'
// files go back, as in ADXM_ExecMain, but the sound kit takes no step and the step is not
// counted. A loading step calls it to carry its reads on within the frame.
void serveReads();

// Sectors that one step moves for each pending read (at least 1; 512 at start).
void setSectorsPerStep(int32_t sectors);
int32_t sectorsPerStep();

// The server thread: serves pending reads without waiting for ADXM_ExecMain. Starting it twice
// or stopping it when it does not run does nothing.
void startServerThread();
void stopServerThread();
bool isServerThreadRunning();

// The next `count` reads that get a transfer end in failure instead (ADXF_STATUS_FAILED).
void injectReadErrors(int32_t count);

// Number of ADXM_ExecMain calls since start, open handles, and reads still pending.
uint32_t execMainCount();
int32_t openHandleCount();
int32_t pendingReadCount();

// Descriptors of closed handles are given back to the system together: never more than
// kUnreleasedDescriptorLimit wait at a time, and each processing step releases those waiting.
constexpr int32_t kUnreleasedDescriptorLimit = 64;
int32_t unreleasedDescriptorCount();

}  // namespace media
