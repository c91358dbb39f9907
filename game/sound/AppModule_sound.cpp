// The sound's entry of the application's modules: the application's sound calls (iAppSound) on
// the sound manager, its cue sheets, the movie player and the sound kit's player calls. The
// application makes the manager, loads the banks and reserves its shared players through it
// (its sound set-up); this entry has no steps of its own.
#include "game/app/AppModules.h"
#include "game/sound/CourseSongList.h"
#include "game/sound/CueSheet.h"
#include "game/sound/Manager.h"
#include "game/sound/PlaySFD.h"

namespace {

// Passes the application's sound calls on to the sound classes and, for single players, straight
// to the audio and ADX kits. One object without state, g_kit, serves them all, and the installer
// at the end puts its address in the modules' sound entry. What a new call returns belongs to the
// caller, who ends it with the matching delete call. A null manager, sheet or player makes a call
// do nothing, or give 0, null, false or a status that stands for no player.
class cAppSoundKit final : public iAppSound {
public:
  caManager* newManager(int voices, int heapBytes, int soundMemoryBytes, int adxPlayers, int ahxPlayers, char* name,
                        bool flag) override {
    return new caManager(voices, heapBytes, soundMemoryBytes, adxPlayers, ahxPlayers, name, flag);
  }
  // Deleting null does nothing in C++, so the delete calls need no check, unlike the calls that go
  // through the pointer.
  void deleteManager(caManager* manager) override { delete manager; }
  void exec(caManager* manager) override {
    if (manager != nullptr) manager->exec();
  }

  caUtil* newUtil() override { return new caUtil; }
  void setGlobalAttenuationCurve(caUtil* util, bool on, float nearDistance, float farDistance, float minimum) override {
    if (util != nullptr) util->setGlobalAttenuationCurve(on, nearDistance, farDistance, minimum);
  }
  void deleteUtil(caUtil* util) override { delete util; }

  caCueSheetAudio* newCueSheetAudio(caManager* manager) override { return new caCueSheetAudio(manager); }
  int load(caCueSheetAudio* sheet, const char* file, int handles) override {
    // The result is the number of handles borrowed, so 0 covers a missing sheet, a failed load and
    // a load that asked for no handles.
    return sheet != nullptr ? sheet->load(file, handles) : 0;
  }
  int reserveHandles(caCueSheetAudio* sheet, int n, caPlayAudio** out) override {
    return sheet != nullptr ? sheet->reserveHandles(n, out) : 0;
  }
  caPlayAudio* play(caCueSheetAudio* sheet, caPlayAudio* player, const char* cue) override {
    // A non-null result does not prove that the cue sounds: the sheet gives the player back even
    // when it does not know the cue's name. Null means that the sheet or the player was missing.
    return sheet != nullptr && player != nullptr ? sheet->play(player, cue) : nullptr;
  }
  // The sheet's destructor writes to the handles it borrowed from the manager's pools, so sheets
  // have to be deleted before their manager.
  void deleteCueSheet(caCueSheetAudio* sheet) override { delete sheet; }

  caCueSheetADX* newCueSheetADX(caManager* manager) override { return new caCueSheetADX(manager); }
  int load(caCueSheetADX* sheet, const char* file, int adxHandles, int ahxHandles) override {
    return sheet != nullptr ? sheet->load(file, adxHandles, ahxHandles) : 0;
  }
  int reserveHandles(caCueSheetADX* sheet, int n, caPlayADX** out) override {
    return sheet != nullptr ? sheet->reserveHandles(n, out) : 0;
  }
  int reserveHandles(caCueSheetADX* sheet, int n, caPlayAHX** out) override {
    return sheet != nullptr ? sheet->reserveHandles(n, out) : 0;
  }
  caPlayADX* play(caCueSheetADX* sheet, caPlayADX* player, const char* cue, bool loop) override {
    return sheet != nullptr && player != nullptr ? sheet->play(player, cue, loop) : nullptr;
  }
  void deleteCueSheet(caCueSheetADX* sheet) override { delete sheet; }

  caPlaySFD* newMovie(caCueSheetADX* sheet) override { return new caPlaySFD(sheet); }
  bool isOpen(caPlaySFD* movie) override { return movie != nullptr && movie->isCreated(); }
  void close(caPlaySFD* movie) override {
    if (movie != nullptr) movie->destroy();
  }
  void deleteMovie(caPlaySFD* movie) override { delete movie; }

  int32_t getStatus(caPlayAudio* player) override {
    return hasPlayer(player) ? criAuPly_GetStatus(player->player) : kSTATUS_ERROR;
  }
  void setWetSendLevels(caPlayAudio* player, int channels, const float* levels) override {
    if (hasPlayer(player)) criAuPly_SetWetSendLevel(player->player, channels, levels);
  }
  void setDrySendLevels(caPlayAudio* player, int channels, const float* levels) override {
    if (hasPlayer(player)) criAuPly_SetDrySendLevel(player->player, channels, levels);
  }
  void setVolume(caPlayAudio* player, float volume) override {
    if (hasPlayer(player)) criAuPly_SetVolume(player->player, volume);
  }
  void stop(caPlayAudio* player) override {
    // Unlike caCueSheetAudio::stop, this makes no kit player only to stop it.
    if (hasPlayer(player)) criAuPly_Stop(player->player);
  }
  void destroyPlayer(caPlayAudio* player) override {
    if (!hasPlayer(player)) return;
    // The cue sheet makes a new kit player on the handle's next play.
    criAuPly_Destroy(player->player);
    // hasPlayer reads this field; with the old pointer left in it, the next volume or status call
    // would reach a destroyed player.
    player->player = nullptr;
  }
  void stop(caPlayADX* player) override {
    if (player != nullptr) ADXT_Stop(player->adxt);
  }
  int32_t getStatusADX(caPlayADX* player) override {
    return player != nullptr && player->adxt != nullptr ? ADXT_GetStat(player->adxt) : kADX_NO_PLAYER;
  }
  void setOutVolume(caPlayADX* player, int32_t volume) override {
    if (player != nullptr) ADXT_SetOutVol(player->adxt, volume);
  }
  void pause(caPlayADX* player, bool on) override {
    if (player != nullptr) ADXT_Pause(player->adxt, on ? 1 : 0);
  }
  bool hasPlayer(caPlayAudio* player) override { return player != nullptr && player->player != nullptr; }

  int32_t adxvolumetbl(uint8_t volume) override { return caUtil::adxvolumetbl[volume]; }
  const char* course_song_list(int32_t index) override {
    // With the count of 8 the valid indexes are 0 to 7, so -1 and 8 both give null. The leading ::
    // picks the global table, as the plain name would mean this method.
    return index >= 0 && index < kCourseSongCount ? ::course_song_list[index] : nullptr;
  }
};

cAppSoundKit g_kit;

// The entry only borrows the pointer: g_kit has static storage and must not be deleted through it.
void install(cAppModules& modules) { modules.sound.pSeam = &g_kit; }

// Declared after g_kit, so within this unit the kit object is built before the installer's
// constructor runs.
const cAppModuleInstaller g_installer(install);

}  // namespace
