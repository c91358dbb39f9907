// Thin wrappers over the graphics vendor's performance-counter library, which the renderer
// may load at run time for its statistics. The library is looked for by its usual names with
// dlopen; where it is missing (the normal case) every wrapper answers kNoEntry. Nothing in the
// game calls these: they are the hook for a developer who installs the library.
//
// The entries are declared here with signatures of our own: int results, plain pointers and
// integers, each wrapper passing its arguments on unchanged.
#pragma once

#include <cstdint>

// Opens the library when it is not open yet (reporting on standard error which name opened, or
// that none did: then 0), then looks every entry up afresh (a missing one stays unset): 1.
int NVPMinfoWrapInitialize();
// Forgets the entries and closes the library: 0.
int NVPMinfoWrapTerminate();

namespace nvpm {

// The answer of a wrapper whose entry is not there.
constexpr int kNoEntry = 3;

// A counter as the enumeration reports it: its index and name; a non-zero answer goes on.
using EnumCallback = int (*)(uint32_t index, char* name);

// The entries: wrapper name, library symbol, parameters, the arguments passed on.
#define NVPM_ENTRY_LIST(X)                                                                                         \
  X(Init, "NVPMInit", (), ())                                                                                      \
  X(SetWarningLevel, "NVPMSetWarningLevel", (uint32_t level), (level))                                             \
  X(Shutdown, "NVPMShutdown", (), ())                                                                              \
  X(EnumCounters, "NVPMEnumCounters", (nvpm::EnumCallback callback), (callback))                                   \
  X(GetNumCounters, "NVPMGetNumCounters", (uint32_t * count), (count))                                             \
  X(GetCounterName, "NVPMGetCounterName", (uint32_t index, char* name, uint32_t* length), (index, name, length))  \
  X(GetCounterDescription, "NVPMGetCounterDescription", (uint32_t index, char* text, uint32_t* length),           \
    (index, text, length))                                                                                         \
  X(GetCounterIndex, "NVPMGetCounterIndex", (const char* name, uint32_t* index), (name, index))                   \
  X(GetCounterClockRate, "NVPMGetCounterClockRate", (const char* name, float* rate), (name, rate))                \
  X(GetCounterAttribute, "NVPMGetCounterAttribute", (uint32_t index, uint32_t attribute, uint64_t* value),        \
    (index, attribute, value))                                                                                     \
  X(AddCounterByName, "NVPMAddCounterByName", (const char* name), (name))                                          \
  X(AddCounter, "NVPMAddCounter", (uint32_t index), (index))                                                       \
  X(AddCounters, "NVPMAddCounters", (uint32_t count, uint32_t* indices), (count, indices))                        \
  X(RemoveCounterByName, "NVPMRemoveCounterByName", (const char* name), (name))                                    \
  X(RemoveCounter, "NVPMRemoveCounter", (uint32_t index), (index))                                                 \
  X(RemoveCounters, "NVPMRemoveCounters", (uint32_t count, uint32_t* indices), (count, indices))                  \
  X(RemoveAllCounters, "NVPMRemoveAllCounters", (), ())                                                            \
  X(AllocObjects, "NVPMAllocObjects", (uint32_t count), (count))                                                   \
  X(DeleteObjects, "NVPMDeleteObjects", (), ())                                                                    \
  X(BeginExperiment, "NVPMBeginExperiment", (int* passes), (passes))                                               \
  X(EndExperiment, "NVPMEndExperiment", (), ())                                                                    \
  X(BeginPass, "NVPMBeginPass", (int pass), (pass))                                                                \
  X(EndPass, "NVPMEndPass", (int pass), (pass))                                                                    \
  X(BeginObject, "NVPMBeginObject", (uint32_t object), (object))                                                   \
  X(EndObject, "NVPMEndObject", (uint32_t object), (object))                                                       \
  X(Sample, "NVPMSample", (void* samples, int* count), (samples, count))                                          \
  X(GetCounterValueByName, "NVPMGetCounterValueByName",                                                           \
    (const char* name, int object, uint64_t* value, uint64_t* cycles), (name, object, value, cycles))             \
  X(GetCounterValue, "NVPMGetCounterValue", (uint32_t index, int object, uint64_t* value, uint64_t* cycles),      \
    (index, object, value, cycles))                                                                                \
  X(GetGPUBottleneckName, "NVPMGetGPUBottleneckName", (uint64_t value, char* name), (value, name))                \
  X(GetExtendedError, "NVPMGetExtendedError", (int* error), (error))

#define NVPM_DECLARE_WRAPPER(name, symbol, params, args) int name params;
NVPM_ENTRY_LIST(NVPM_DECLARE_WRAPPER)
#undef NVPM_DECLARE_WRAPPER

// The number of entries, and each entry's library symbol in list order.
constexpr uint32_t kEntryNumber = 30;
const char* getEntrySymbol(uint32_t i);
// The entry is looked up (the library is open and has it).
bool isEntryLoaded(uint32_t i);

}  // namespace nvpm
