// The developer tests' free viewer camera: added to a camera channel and made its active
// camera (a cut; the previous active slot is remembered), and removed again on exit.
#pragma once

#include <cstdint>

class cCamera;
class cCameraChannel;

namespace devcamera {

// The current (main) channel of the camera interface, and its first channel; null without.
cCameraChannel* current();
cCameraChannel* first();
// Adds the camera to the channel (which owns it) and makes it active; its slot, or -1 (the
// camera is deleted when there is no channel).
int32_t addActive(cCameraChannel* channel, cCamera* camera);
// Removes (and deletes) the camera of that slot; the slot becomes -1.
void remove(cCameraChannel* channel, int32_t& slot);

}  // namespace devcamera
