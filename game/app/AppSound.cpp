// The sound seam's base: no kit, so nothing is made and every call does nothing; the credit
// handler's calls go through the application's shared players and volume table.
#include "game/app/seam/AppSound.h"

#include "game/app/Application.h"

// Stands in for a sound kit: makers return null, loads and reservations return 0, and status
// queries give their error or no-player value, so callers can run silently. The last four methods
// hold real logic, reaching the application's shared players, effect cue sheet and volume table
// through its global instance, and give null, 0 or nothing when what they need is absent. Two of
// them pass on to play and setVolume.
caManager* iAppSound::newManager(int, int, int, int, int, char*, bool) { return nullptr; }
void iAppSound::deleteManager(caManager*) {}
void iAppSound::exec(caManager*) {}
caUtil* iAppSound::newUtil() { return nullptr; }
void iAppSound::setGlobalAttenuationCurve(caUtil*, bool, float, float, float) {}
void iAppSound::deleteUtil(caUtil*) {}
caCueSheetAudio* iAppSound::newCueSheetAudio(caManager*) { return nullptr; }
int iAppSound::load(caCueSheetAudio*, const char*, int) { return 0; }
// The handle array is left unwritten, so a caller must not read entries beyond the returned count
// of 0.
int iAppSound::reserveHandles(caCueSheetAudio*, int, caPlayAudio**) { return 0; }
caPlayAudio* iAppSound::play(caCueSheetAudio*, caPlayAudio*, const char*) { return nullptr; }
void iAppSound::deleteCueSheet(caCueSheetAudio*) {}
caCueSheetADX* iAppSound::newCueSheetADX(caManager*) { return nullptr; }
int iAppSound::load(caCueSheetADX*, const char*, int, int) { return 0; }
int iAppSound::reserveHandles(caCueSheetADX*, int, caPlayADX**) { return 0; }
int iAppSound::reserveHandles(caCueSheetADX*, int, caPlayAHX**) { return 0; }
caPlayADX* iAppSound::play(caCueSheetADX*, caPlayADX*, const char*, bool) { return nullptr; }
void iAppSound::deleteCueSheet(caCueSheetADX*) {}
caPlaySFD* iAppSound::newMovie(caCueSheetADX*) { return nullptr; }
bool iAppSound::isOpen(caPlaySFD*) { return false; }
void iAppSound::close(caPlaySFD*) {}
void iAppSound::deleteMovie(caPlaySFD*) {}
int32_t iAppSound::getStatus(caPlayAudio*) { return kSTATUS_ERROR; }
void iAppSound::setWetSendLevels(caPlayAudio*, int, const float*) {}
void iAppSound::setDrySendLevels(caPlayAudio*, int, const float*) {}
void iAppSound::setVolume(caPlayAudio*, float) {}
void iAppSound::stop(caPlayAudio*) {}
void iAppSound::destroyPlayer(caPlayAudio*) {}
void iAppSound::stop(caPlayADX*) {}
int32_t iAppSound::getStatusADX(caPlayADX*) { return kADX_NO_PLAYER; }
void iAppSound::setOutVolume(caPlayADX*, int32_t) {}
void iAppSound::pause(caPlayADX*, bool) {}
bool iAppSound::hasPlayer(caPlayAudio*) { return false; }
int32_t iAppSound::adxvolumetbl(uint8_t) { return 0; }
const char* iAppSound::course_song_list(int32_t) { return nullptr; }

// Two players exist, index 0 and 1; any other index gives null, which playEffectCue and
// setPlayerVolume accept and ignore.
void* iAppSound::getCoinPlayer(int32_t index) {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr || index < 0 || index > 1) return nullptr;
  return app->pCoinSE[index];
}

void* iAppSound::playEffectCue(void* player, const char* cue) {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr || player == nullptr) return nullptr;
  // The cast undoes the void pointer of the handler's interface, so player must really be a
  // caPlayAudio, such as one from getCoinPlayer.
  return play(app->pCueSheetSE, static_cast<caPlayAudio*>(player), cue);
}

void iAppSound::setPlayerVolume(void* player, float volume) {
  if (player != nullptr) setVolume(static_cast<caPlayAudio*>(player), volume);
}

uint8_t iAppSound::getCoinVolume() const {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr) return 0;
  constexpr int kCredit = 6;
  // The table is indexed by row, then by sound, and the rows are passed in the order 0, 2, 1;
  // swapping them would change which volume getModeVolCoin picks from.
  return app->getModeVolCoin(app->ucVolume[0][kCredit], app->ucVolume[2][kCredit], app->ucVolume[1][kCredit]);
}
