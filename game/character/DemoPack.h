// cDemoPack: the cut scenes of one story rival, the folder "SCENE_FINISH/<pack>" of the
// cut-scene archive. The header ".dph" names its scenes and their boxes (alternative versions,
// chosen by the scenario scripts), each box its cuts; the pack reads the header, selects a box
// and loads one cut's pack ".dpc" (synchronously or one request in the background), its
// character preload list ".dcc" and, for Chinese output, the pack's caption file ".chi".
//
// Header ".dph": u32 (not read), u32 scene count S, S x u32 scene offsets. A scene: char[128]
// name, u32 box count B, B boxes back to back; a box: char[8] name, u32 cut count n, n x u32
// cut numbers, n x u32 (not read). Every walk is checked against the header image.
// Preload list ".dcc": u32 name count N, N x char[128] names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/character/DemoResource.h"

class cRival;
class cDemoPack;
namespace gorlan {
class File;
}

// One loaded cut: the whole ".dpc" image (owned; empty for a cut with nothing to play).
//
// ".dpc": 8 bytes, u32 characters NC, u32 extra models NE, u32 overlays NV, 128 bytes, u32
// offsets of the camera, light, car, voice and music tracks (0: absent), NC character records
// {char[128] name, u32 animation, u32 shape keys}, NE extra-model records {char[128] file, u32
// animation, u32 material}, NV u32 overlay offsets.
class cDemoCutPack {
public:
  static constexpr uint32_t kHeaderSize = 168;
  static constexpr uint32_t kRecordSize = 136;
  static constexpr int32_t kNameSize = 128;
  enum TRACK : int32_t { kTRACK_CAMERA = 0, kTRACK_LIGHT, kTRACK_CAR, kTRACK_VOICE, kTRACK_MUSIC, kTRACK_COUNT };

  cDemoCutPack(cDemoPack* pack, uint8_t* buffer, size_t size, const char* name, int32_t cut);
  ~cDemoCutPack();
  cDemoCutPack(const cDemoCutPack&) = delete;
  cDemoCutPack& operator=(const cDemoCutPack&) = delete;

  bool isEmpty() const { return buffer == nullptr; }
  // False when the image's counts and record tables do not fit it (then every track is absent).
  bool isValid() const { return valid; }
  int32_t getCharacterCount() const { return valid ? characterCount : 0; }
  int32_t getExtraModelCount() const { return valid ? extraCount : 0; }
  int32_t getOverlayCount() const { return valid ? overlayCount : 0; }
  // The record at a track offset and the bytes to the image's end; null for an absent track
  // (offset 0 or outside the image).
  const uint8_t* getTrack(uint32_t offset, size_t& bytes) const;
  uint32_t getTrackOffset(TRACK track) const;
  void getCharacterName(int32_t i, char* out, size_t size) const;
  uint32_t getCharacterAnimOffset(int32_t i) const;
  uint32_t getCharacterShapeOffset(int32_t i) const;
  void getExtraModelName(int32_t i, char* out, size_t size) const;
  uint32_t getExtraModelAnimOffset(int32_t i) const;
  uint32_t getExtraModelMaterialOffset(int32_t i) const;
  uint32_t getOverlayOffset(int32_t i) const;
  // Sets up a resource from the track at offset; false (resource empty) for an absent or bad
  // track.
  bool setupResource(cDemoResourceBase& resource, uint32_t offset) const;

  cDemoCaptionResource* getCaptionResource() const;
  void createBalloonFileName(char* dst, size_t size) const;

  cDemoPack* pPack;
  uint8_t* buffer;
  const uint8_t* header;
  size_t bufferSize;
  char name[kNameSize];
  int32_t cutNumber;

private:
  const uint8_t* record(uint64_t offset) const;
  bool valid = false;
  int32_t characterCount = 0;
  int32_t extraCount = 0;
  int32_t overlayCount = 0;
};

class cDemoPack {
public:
  static constexpr int32_t kNameSize = 128;
  static constexpr uint32_t kSceneNameSize = 128;
  static constexpr uint32_t kBoxNameSize = 8;
  static constexpr uint32_t kPreloadNameSize = 128;
  static constexpr uint32_t kBufferAlign = 2048;
  static constexpr uint32_t kRequestPriority = 50;
  static constexpr int32_t kPackRows = 30;

  struct PackRow {
    const char* rival;
    const char* pack;
  };
  // The story rivals' packs, then a null row.
  static const PackRow* const dpkConvTbl;

  struct PRELOADCHARACTER {
    int32_t total = 0;
    int32_t returned = 0;
    int32_t next = 0;
    std::vector<uint8_t>* image = nullptr;  // owned until the iteration ends
    ~PRELOADCHARACTER() { delete image; }
  };

  cDemoPack() = default;
  ~cDemoPack();
  cDemoPack(const cDemoPack&) = delete;
  cDemoPack& operator=(const cDemoPack&) = delete;

  void initialize();
  void attach(const char* pack);
  // The header step of attach on an image already read (size bytes of it are the file); false
  // (detached) when its scene table does not fit it.
  bool attachHeader(const char* pack, std::vector<uint8_t> image, size_t size);
  void attach(cRival* rival);
  // The pack name of a rival key (exact, first row); null when the key has none.
  static const char* findPackName(const char* rivalKey);
  void detach();
  void terminate();

  bool isAttached() const { return !headerImage.empty(); }
  void setCurrentBox(const char* name);
  int32_t getCutCount() const;
  // The position of cut number cut in the box (the current box by default), -1 when absent.
  int32_t getBoxCutIndex(const uint8_t* box, long cut) const;
  int32_t getBoxCutIndex(long cut) const { return getBoxCutIndex(pCurrentBox, cut); }
  // The cut number at position i of the current box, -1 outside.
  int32_t getCutNumber(int32_t i) const;
  int32_t getSceneCount() const { return sceneCount; }
  // The i-th scene record, null outside the header (the offset checked against it).
  const uint8_t* getScene(long i) const;
  const uint8_t* getCurrentScene() const { return pCurrentScene; }
  const uint8_t* getCurrentBox() const { return pCurrentBox; }
  const char* getName() const { return packName; }
  const char* getCurrentBoxName() const { return boxName; }

  void initPreloadCharacter(PRELOADCHARACTER* out, long i);
  // Starts an iteration over a preload list image (owned by the iteration from here).
  static void openPreloadList(PRELOADCHARACTER* out, std::vector<uint8_t>* image);
  bool getPreloadCharacterName(PRELOADCHARACTER* it, char* dst);

  cDemoCutPack* loadCut(long i);
  void beginCutLoad(long i);
  bool continueCutLoad();
  cDemoCutPack* endCutLoad();
  void stopCutLoad();

  // The cut file of position i of the current box with an extension (".dpc", ".dcc"); false
  // without a box or a cut there.
  bool makeCutPath(long i, const char* extension, char* out, size_t size) const;
  // Reads an archive or plain file whole into a buffer rounded up to 2048 bytes; false when
  // it does not open.
  static bool readWhole(const char* path, std::vector<uint8_t>& out, size_t& realSize);

  cDemoCaptionResource captions;

private:
  // Checks a scene record at offset inside the header: its boxes' walk must stay in it.
  bool sceneFits(uint64_t offset, uint64_t& end) const;

  char packName[kNameSize] = {};
  char boxName[kNameSize] = {};
  std::vector<uint8_t> headerImage;
  size_t headerSize = 0;
  int32_t sceneCount = 0;
  const uint8_t* pCurrentScene = nullptr;
  const uint8_t* pCurrentBox = nullptr;

  // The background load.
  uint8_t* loadBuffer = nullptr;
  int32_t loadCursor = 0;
  int32_t loadSize = 0;
  char loadName[kNameSize] = {};
  int32_t loadCut_ = 0;
  gorlan::File* loadFile = nullptr;
};
