// iAppSound: the sound kit as the application and the game reach it: the sound manager (made
// with its voices, heap, sound memory and player counts, stepped once per frame), the
// attenuation utility, the sound-effect and streamed-sound cue sheets with their handle
// reservations, the movie player, and the calls made on the shared players (status, wet and
// dry sends, volume, play, stop, destroy), the output-volume table and the music cue names.
// The sound subsystem implements it and fills the sound entry of cAppModules; the application
// then installs it (install) for the rest of the game, such as the credit handler's coin
// sound. Every call of this base does nothing and makes nothing, which is the game without a
// sound kit: no manager and no players, as in test mode; callers skip a null player.
//
// The credit handler's four calls at the end have defaults over the application's members
// (its coin players, its sound-effect cue sheet and its getModeVolCoin of the credit sounds).
#pragma once

#include <cstdint>

class caManager;
class caUtil;
class caCueSheetAudio;
class caCueSheetADX;
class caPlaySFD;
struct caPlayAudio;
struct caPlayADX;
struct caPlayAHX;

class iAppSound {
public:
  // caPlayAudio status values the application reads.
  static constexpr int32_t kSTATUS_ERROR = -1;
  static constexpr int32_t kSTATUS_PLAYING = 2;

  virtual ~iAppSound() = default;

  // ---- The manager ----
  // caManager(voices, heapBytes, soundMemoryBytes, adxPlayers, ahxPlayers, name, flag).
  virtual caManager* newManager(int voices, int heapBytes, int soundMemoryBytes, int adxPlayers, int ahxPlayers,
                                char* name, bool flag);
  // Stops the manager's thread and shuts the kit down.
  virtual void deleteManager(caManager* manager);
  virtual void exec(caManager* manager);

  // ---- Attenuation ----
  virtual caUtil* newUtil();
  virtual void setGlobalAttenuationCurve(caUtil* util, bool on, float nearDistance, float farDistance, float minimum);
  virtual void deleteUtil(caUtil* util);

  // ---- The sound-effect cue sheet ----
  virtual caCueSheetAudio* newCueSheetAudio(caManager* manager);
  virtual int load(caCueSheetAudio* sheet, const char* file, int handles);
  // Hands out up to n free player handles into out; the number handed out.
  virtual int reserveHandles(caCueSheetAudio* sheet, int n, caPlayAudio** out);
  // Plays the named cue on the player; the player, or null.
  virtual caPlayAudio* play(caCueSheetAudio* sheet, caPlayAudio* player, const char* cue);
  virtual void deleteCueSheet(caCueSheetAudio* sheet);

  // ---- The streamed-sound cue sheet ----
  virtual caCueSheetADX* newCueSheetADX(caManager* manager);
  virtual int load(caCueSheetADX* sheet, const char* file, int adxHandles, int ahxHandles);
  virtual int reserveHandles(caCueSheetADX* sheet, int n, caPlayADX** out);
  virtual int reserveHandles(caCueSheetADX* sheet, int n, caPlayAHX** out);
  virtual caPlayADX* play(caCueSheetADX* sheet, caPlayADX* player, const char* cue, bool loop);
  virtual void deleteCueSheet(caCueSheetADX* sheet);

  // ---- The movie player, bound to a streamed-sound cue sheet ----
  virtual caPlaySFD* newMovie(caCueSheetADX* sheet);
  virtual bool isOpen(caPlaySFD* movie);
  // Closes an open player (caPlaySFD::destroy).
  virtual void close(caPlaySFD* movie);
  virtual void deleteMovie(caPlaySFD* movie);

  // ---- Calls on the players ----
  // The player's status: kSTATUS_ERROR when it has no kit player, kSTATUS_PLAYING while it
  // plays.
  virtual int32_t getStatus(caPlayAudio* player);
  // The reverb (wet) and dry send levels of channels 0 to channels - 1 (criAuPly_SetWetSendLevel,
  // criAuPly_SetDrySendLevel).
  virtual void setWetSendLevels(caPlayAudio* player, int channels, const float* levels);
  virtual void setDrySendLevels(caPlayAudio* player, int channels, const float* levels);
  virtual void setVolume(caPlayAudio* player, float volume);  // 0.0 to 1.0 (criAuPly_SetVolume)
  virtual void stop(caPlayAudio* player);
  // Destroys the kit player behind the handle (criAuPly_Destroy); the handle stays reserved.
  virtual void destroyPlayer(caPlayAudio* player);
  virtual void stop(caPlayADX* player);                    // ADXT_Stop
  // The stream player's state (ADXT_GetStat: 0 stopped, 3 playing, 5 played to its end, 6
  // error); kADX_NO_PLAYER without a player or stream.
  static constexpr int32_t kADX_NO_PLAYER = -1;
  virtual int32_t getStatusADX(caPlayADX* player);
  virtual void setOutVolume(caPlayADX* player, int32_t volume);  // ADXT_SetOutVol
  // Holds the stream where it is, or lets it go on (ADXT_Pause).
  virtual void pause(caPlayADX* player, bool on);
  // Whether the handle has a kit player (caPlayAudio's player is made on first use).
  virtual bool hasPlayer(caPlayAudio* player);

  // caUtil::adxvolumetbl: the output volume of a mode volume (0 to 255).
  virtual int32_t adxvolumetbl(uint8_t volume);
  // course_song_list: the music cue of a music index; null outside the table.
  virtual const char* course_song_list(int32_t index);

  // ---- The credit handler's coin sound ----
  // cApplication::pCoinSE[index] (0 or 1); null when it does not exist.
  virtual void* getCoinPlayer(int32_t index);
  // Plays a cue of the sound-effect cue sheet on player; the player, or null.
  virtual void* playEffectCue(void* player, const char* cue);
  // 0.0 to 1.0.
  virtual void setPlayerVolume(void* player, float volume);
  // The credit sounds' volume (0 to 255) for the current game mode.
  virtual uint8_t getCoinVolume() const;

  static iAppSound* get() { return _pInstalled; }
  static void install(iAppSound* sound) { _pInstalled = sound; }

private:
  static inline iAppSound* _pInstalled = nullptr;
};
