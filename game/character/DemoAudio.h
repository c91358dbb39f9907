// The audio tracks of a cut. cDemoAudioPlayer plays one track (the voices, or the music and
// effects): one sound per clip, started when the cut's frame passes the clip's start (voices
// two frames late), and for voices the clip's caption, shown three frames early through the
// player's caption player. Sounds play by cue name on the application's ADX cue sheet: music
// and effects on its two ADX stream players taken in turn by the application's one-bit index,
// voices on its two AHX players taken in turn by cDemoSoundAdx::iVCh (the older voice is cut
// off when both are busy). A cue name is the track's prefix and the clip name without its
// extension, upper-cased; a name beginning with "V" is a voice.
//
// The player also loads in stages (one clip a call) for a cut that loads in the background.
// Main thread only; the sound kit plays the streams on its own threads.
#pragma once

#include <cstdint>
#include <vector>

#include "game/character/DemoCaptionPlayer.h"
#include "game/character/DemoResource.h"

class cDemoCaption;
struct caPlayADX;
struct caPlayAHX;

class cDemoSound {
public:
  static constexpr int32_t kVOICE = 0;
  static constexpr int32_t kMUSIC = 1;

  virtual ~cDemoSound();
  virtual void initialize(const char* name) = 0;
  virtual void terminate() = 0;
  virtual void execute() = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void rewind() = 0;
  virtual int32_t getDuration() const = 0;
  virtual bool isValid() const = 0;
  virtual bool isPlaying() const = 0;

  bool isMusic() const { return slVoiceOrNot != kVOICE; }

  int32_t slVoiceOrNot = kMUSIC;
  cDemoCaption* pCaption = nullptr;  // owned
};

class cDemoSoundAdx : public cDemoSound {
public:
  static constexpr int32_t kNameSize = 128;
  // The application's volume bytes of the cut scenes (its extra volumes): voices, then music
  // and effects.
  static constexpr int32_t kVoiceVolumeByte = 5;
  static constexpr int32_t kMusicVolumeByte = 6;
  static int32_t iVCh;

  cDemoSoundAdx() = default;
  ~cDemoSoundAdx() override;

  void initialize(const char* name) override;
  void terminate() override;
  void execute() override;
  void play() override;
  void stop() override;
  void rewind() override {}
  int32_t getDuration() const override { return 0; }
  bool isValid() const override { return name[0] != '\0'; }
  bool isPlaying() const override;

  // src with a to z upper-cased into dst (at most size - 1 characters and the zero).
  static void copyUpperCase(char* dst, const char* src, size_t size = kNameSize);
  const char* getName() const { return name; }
  caPlayADX* getAdxPlayer() const { return pADX; }
  caPlayAHX* getAhxPlayer() const { return pAHX; }

private:
  char name[kNameSize] = {};
  caPlayADX* pADX = nullptr;
  caPlayAHX* pAHX = nullptr;
};

// A sound that plays nothing.
class cDemoSoundKestravon : public cDemoSound {
public:
  cDemoSoundKestravon() { slVoiceOrNot = kVOICE; }
  ~cDemoSoundKestravon() override = default;
  void initialize(const char*) override {}
  void terminate() override {}
  void execute() override {}
  void play() override {}
  void stop() override {}
  void rewind() override {}
  int32_t getDuration() const override { return 0; }
  bool isValid() const override { return true; }
  bool isPlaying() const override { return false; }
};

class cDemoAudioPlayer : public cDemoAudioResource {
public:
  static constexpr int32_t kPathSize = 256;
  static constexpr int32_t kVoiceDelay = 2;
  static constexpr int32_t kCaptionLead = 3;
  enum BGLOAD_STEP : int32_t { kBG_LOAD_RESOURCE = 0, kBG_CREATE_TABLE = 1, kBG_INIT_VOICE = 2, kBG_END = 3 };

  struct BGLOAD {
    int32_t step = kBG_CREATE_TABLE;
    int32_t next = 0;
    char path[kPathSize] = {};
    char prefix[kPathSize] = {};
    cDemoCaptionResource* captions = nullptr;  // not owned
  };
  using BgLoadFn = void (cDemoAudioPlayer::*)();
  static const BgLoadFn fnBgLoadTbl[4];

  cDemoAudioPlayer() = default;
  ~cDemoAudioPlayer() override;

  // Borrows a pack's track record (size bytes from it); captions may be null.
  void initialize(const uint8_t* record, size_t size, const char* prefix, cDemoCaptionResource* captions);
  // A loose track file, without captions (a file that does not open or check plays nothing).
  void initialize(const char* path, const char* prefix);
  void initializeCore(const char* prefix, cDemoCaptionResource* captions);
  void beginBgLoad(const uint8_t* record, size_t size, const char* prefix, cDemoCaptionResource* captions);
  // The staged load of a loose track file: its first step reads the file; no captions.
  void beginBgLoad(const char* path, const char* prefix);
  int32_t doBgLoad();
  void endBgLoad();
  void initCaption(cDemoCaptionResource* captions, cDemoSound* sound, const char* clip);
  long execute(long frame, bool skip);
  void draw();
  bool isPlaying() const;
  int32_t isPlayingNo() const;
  void stop();
  void terminate();

  // The cue of a clip name: prefix, then the name without the text from its last "." (a "." in
  // the first place does not count).
  static void makeCueName(const char* prefix, const char* clip, char* out, size_t size);

  int32_t getSoundCount() const { return static_cast<int32_t>(sounds.size()); }
  cDemoSound* getSound(int32_t i) const { return i >= 0 && i < getSoundCount() ? sounds[static_cast<size_t>(i)] : nullptr; }
  long getLastFrame() const { return slLastFrame; }
  const BGLOAD* getBgLoad() const { return pBgLoad; }
  cDemoCaptionPlayer& getCaptionPlayer() { return captionPlayer; }

private:
  void fnBgLoad_loadResource();
  void fnBgLoad_createTable();
  void fnBgLoad_initVoice();
  void fnBgLoad_end() {}
  void destroySounds();
  void initClip(int32_t i, const char* prefix, cDemoCaptionResource* captions);

  long slLastFrame = -1;
  std::vector<cDemoSound*> sounds;
  BGLOAD* pBgLoad = nullptr;
  cDemoCaptionPlayer captionPlayer;
};
