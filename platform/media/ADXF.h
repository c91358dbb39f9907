// The media kit's file system, as this machine provides it: sector-addressed handles on files
// of the operating system, with reads that start without waiting and are carried forward by
// the kit's processing step (ADXM_ExecMain) or by its optional server thread (ADXM.h).
//
// Sectors are 2048 bytes. A handle covers a whole file or a range of its sectors; sector 0 of
// a handle is the first sector of its range. A read of n sectors writes at most n * 2048 bytes
// into the caller's buffer; a last sector that the file fills only partly is completed with
// zero bytes.
#pragma once

#include <cstdint>

struct AdxfHandle;
using ADXF = AdxfHandle*;

// Bytes per sector of the kit's file system.
constexpr int32_t ADXF_SECTOR_SIZE = 2048;

// Status of a handle as ADXF_GetStat reports it.
enum AdxfStatus : int32_t {
  ADXF_STATUS_UNUSED = 0,   // no handle
  ADXF_STATUS_IDLE = 1,     // nothing running: never read, or stopped
  ADXF_STATUS_READING = 2,  // a read is in progress
  ADXF_STATUS_DONE = 3,     // the last read has completed
  ADXF_STATUS_FAILED = 4,   // the last read failed
};

// Opens a whole file; null when it cannot be opened (missing, a directory, unreadable).
ADXF ADXF_Open(const char* path, void* directory);
// Opens sectors [firstSector, firstSector + sectorCount) of a file; null when the file cannot
// be opened or the range does not lie inside it.
ADXF ADXF_OpenRange(const char* path, void* directory, int32_t firstSector, int32_t sectorCount);
// Stops a running read and releases the handle. Null is ignored. Its file goes back to the
// system together with those of other closed handles (ADXM.h): when the batch is full, at the
// next processing step, or when the server thread next finds no read to serve (a program that
// never takes a processing step gets them back only so); an open that finds the process's
// descriptors used up releases them first.
void ADXF_Close(ADXF handle);

// Whether `path` still names the very file the handle was opened on, with the size, mode and
// owners it had then: a handle opened a moment ago then reads what opening the path anew would
// read. False for null, for a path that cannot be looked up, and for a removed or replaced file.
bool ADXF_IsSameFile(ADXF handle, const char* path);

// Size of the handle's file or range in sectors (rounded up) and in bytes.
int32_t ADXF_GetFsizeSct(ADXF handle);
int32_t ADXF_GetFsizeByte(ADXF handle);

// Moves the read position (origin 0: from sector 0, 1: from the position, 2: from the end),
// clamped to [0, size in sectors]; returns the new position, -1 while a read runs or for null.
int32_t ADXF_Seek(ADXF handle, int32_t sector, int32_t origin);
int32_t ADXF_Tell(ADXF handle);

// Starts reading `sectors` sectors from the read position into `buffer` and returns at once:
// the number of sectors requested, or -1 (null handle, a read already running, bad count).
// The position advances as sectors arrive; a read that reaches the end of the range completes
// with the sectors it got.
int32_t ADXF_ReadNw(ADXF handle, int32_t sectors, void* buffer);
AdxfStatus ADXF_GetStat(ADXF handle);
// Sectors transferred by the last (or the running) read.
int32_t ADXF_GetNumReadSct(ADXF handle);

// Stops a running read and returns once no transfer touches the buffer any more; the handle is
// idle afterwards, also when its last read had already ended.
void ADXF_Stop(ADXF handle);
// Asks a running read to stop; the next processing step stops it. A handle that is not reading
// becomes idle at once.
void ADXF_StopNw(ADXF handle);
