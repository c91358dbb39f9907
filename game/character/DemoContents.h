// cDemoContents: the contents list of a loose-file cut, which heads a cut's background-load
// record (its image stays empty for a pack load). The contents file (little-endian) lists the
// track files of one cut, every name relative to the folder that holds the file:
//   u32 characters NC, u32 extra models NE, u32 overlays NV, 4 bytes not read,
//   six char[128] names: camera, light, car, background, voice, music tracks (offset 16),
//   NC character entries of 388 bytes from 784 {4 bytes not read, char[128] model name,
//   char[128] node animation, char[128] shape keys},
//   NE extra-model entries of 384 bytes {char[128] model, animation, material track},
//   NV char[128] overlay track names.
// The counts and every entry are checked against the file: a file whose fixed part or entries
// do not fit it lists nothing (counts 0, names empty), and a name without its NUL in its field
// is empty. File names are built as "<folder>/<name>" into a caller's buffer of kNameSize
// bytes; a name that would not fit, or a folder that did not, names no file (an empty string).
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cDemoContents {
public:
  static constexpr int32_t kNameSize = 256;
  static constexpr uint32_t kFieldSize = 128;
  static constexpr uint32_t kHeaderSize = 784;
  static constexpr uint32_t kCharacterEntrySize = 388;
  static constexpr uint32_t kExtraEntrySize = 384;
  static constexpr uint32_t kOverlayEntrySize = 128;

  cDemoContents() = default;
  ~cDemoContents() { terminate(); }
  cDemoContents(const cDemoContents&) = delete;
  cDemoContents& operator=(const cDemoContents&) = delete;

  // Reads the contents file whole and derives the folder from its path (cDemoDatabase::demoPath,
  // "/" and the name of the folder that holds the file); false when it does not open or does not
  // check (then it lists nothing).
  bool initialize(const char* path);
  // The same with the file's bytes already read (copied).
  bool initialize(const uint8_t* bytes, size_t size, const char* path);
  void terminate();

  bool isValid() const { return pCutHeader != nullptr; }
  int32_t getCharacterCount() const { return characterCount; }
  int32_t getExtraModelCount() const { return extraCount; }
  int32_t getOverlayCount() const { return overlayCount; }
  const char* getFolder() const { return folder; }
  // The name of a fixed field, "" outside the list.
  const char* getCameraName() const { return field(pCamera); }
  const char* getLightName() const { return field(pLight); }
  const char* getCarName() const { return field(pCar); }
  const char* getBackgroundName() const { return field(pBackground); }
  const char* getVoiceName() const { return field(pVoice); }
  const char* getMusicName() const { return field(pMusic); }
  const char* getCharacterName(long i) const;
  const char* getCharacterAnimationName(long i) const;
  const char* getCharacterShapeName(long i) const;
  const char* getExtraModelName(long i) const;
  const char* getExtraAnimationName(long i) const;
  const char* getExtraMaterialName(long i) const;
  const char* getOverlayName(long i) const;

  // "<folder>/<name>" into out (kNameSize bytes).
  void createCameraAnimationFileName(char* out) const { build(getCameraName(), out); }
  void createLightAnimationFileName(char* out) const { build(getLightName(), out); }
  void createCarAnimationFileName(char* out) const { build(getCarName(), out); }
  void createBackgroundFileName(char* out) const { build(getBackgroundName(), out); }
  void createVoiceClipFileName(char* out) const { build(getVoiceName(), out); }
  void createAudioClipFileName(char* out) const { build(getMusicName(), out); }
  void createCharacterAnimationFileName(long i, char* out) const { build(getCharacterAnimationName(i), out); }
  void createCharacterShapeAnimationFileName(long i, char* out) const { build(getCharacterShapeName(i), out); }
  void createExtraObjectModelFileName(long i, char* out) const { build(getExtraModelName(i), out); }
  void createExtraObjectAnimationFileName(long i, char* out) const { build(getExtraAnimationName(i), out); }
  // An empty string when the entry's name is empty.
  void createExtraObjectMaterialFileName(long i, char* out) const { buildOptional(getExtraMaterialName(i), out); }
  void createVelostraAnimationFileName(long i, char* out) const { buildOptional(getOverlayName(i), out); }

  // Reads a regular file whole; false when it does not open, is no regular file or does not read.
  static bool readFile(const char* path, std::vector<uint8_t>& out);

  uint8_t* pImage = nullptr;  // owned (new[])
  size_t imageSize = 0;
  const uint8_t* pCutHeader = nullptr;  // the image's first byte, where the counts are
  const uint8_t* pCamera = nullptr;
  const uint8_t* pLight = nullptr;
  const uint8_t* pCar = nullptr;
  const uint8_t* pBackground = nullptr;
  const uint8_t* pVoice = nullptr;
  const uint8_t* pMusic = nullptr;
  const uint8_t* pCharacters = nullptr;
  const uint8_t* pExtraModels = nullptr;
  const uint8_t* pOverlays = nullptr;
  char folder[kNameSize] = {};

private:
  static const char* field(const uint8_t* p);
  void setFolder(const char* path);
  void build(const char* name, char* out) const;
  void buildOptional(const char* name, char* out) const;

  int32_t characterCount = 0;
  int32_t extraCount = 0;
  int32_t overlayCount = 0;
  bool folderFits = true;
};
