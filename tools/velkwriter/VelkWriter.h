// velkwriter: the data writers of the 2D kit, for the data tree, the tests, the benchmarks and
// the fuzz seeds.
//
// VldaWriter builds trunk data (VLDA) from plain descriptions: trunks with their option words,
// and below them every record of the format with every field, down to module records whose
// parameter blocks are 32-bit words plus offset fields that name further blocks (record lists
// among them). It places the records one after another on 4-byte boundaries, writes the header
// (version 2004083102, data type '2', "LE") and the POF0 table of every pointer field, made
// with QetChunkAddress. Every description field is written as given, so a test can describe
// an image the reader must refuse.
//
// VlrsWriter builds a resource pack (VLRS): entries of object-stream images with their virtual
// ids, each stream placed on a 32-byte boundary after the entry table, then the POF0 block
// with the table of the entry words. The streams come from the makers of their kinds (scene
// databases from tools/mkscenedb, animation databases from tools/peluwriter, text tables and
// camera resources from the two helpers below).
//
// textTableStream and cameraResourceStream write the object streams of a text table ("dtd")
// and of a camera resource; the framework must be running.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velkwriter {

using Bytes = std::vector<uint8_t>;

// The bits of a float, for words of parameter blocks.
uint32_t floatWord(float f);

// A block of 32-bit words; words[linkWords[k]] is written as the offset of blocks[k], which is
// placed after it (and its own blocks after that).
struct Block {
  std::vector<uint32_t> words;
  std::vector<uint32_t> linkWords;
  std::vector<Block> blocks;

  // Makes word `at` (growing the block to hold it) name `target`.
  Block& link(uint32_t at, Block target);
};

// A record list: count n, the offset of a table of n entry offsets, each entry a word 0 and
// the offset of its record.
Block recordList(std::vector<Block> records);

struct Notice {
  float time = 0.0f;
  int32_t valueA = 0;
  int32_t valueB = 0;
};

struct Chain {
  uint32_t chainFlags = 0;
  uint32_t chainKeepRotation = 0;
  uint32_t chainTarget = 0;
};

// A resource reference: the slot index, and for a sprite its default pattern.
struct ResourceRef {
  int32_t index = -1;
  bool hasPattern = false;
  int32_t defaultPattern = 0;
};

struct Mom {
  uint32_t momFlags = 0;
  uint32_t momId = 0;
  int32_t controlId = 0;
  float startTime = 0.0f;
  float endTime = -1.0f;
  Block param;
  // The stored paramNum when set; else the block's word count.
  bool overrideParamNum = false;
  uint32_t paramNum = 0;
  // No block at all (pParam 0).
  bool noParam = false;
  // The block goes last, after the POF0 table, and the image ends before its last word: a
  // block that runs past the image (the blocks it names are written in the image as usual).
  // One record of an image at most.
  bool cutByEnd = false;
};

// The record with its block cut by the image's end.
inline Mom cutByEnd(Mom m) {
  m.cutByEnd = true;
  return m;
}

struct MomList {
  int32_t momListId = 0;
  uint32_t matrixMode = 0;
  uint32_t keepRotation = 0;
  int32_t nodeIndex = -1;
  std::vector<Mom> moms;
};

struct LeafControl {
  uint32_t leafFlags = 0;
  int32_t leafControlId = 0;
  uint32_t inheritRotation = 0;
  float lifeMin = -1.0f;
  float lifeMax = -1.0f;
  float startTime = 0.0f;
  float interval = 0.0f;
  float emitTime = -1.0f;
  float chance = 100.0f;
  float makeMin = 1.0f;
  float makeMax = -1.0f;
  float nearDistance = -1.0f;
  float farDistance = -1.0f;
  float farChance = 100.0f;
  float farMakeMin = 1.0f;
  float farMakeMax = -1.0f;
  int32_t noticeA = 0;
  int32_t noticeB = 0;
  float sphereRadius = 0.0f;
  float clipNear = 0.0f;
  float clipFar = 0.0f;
  uint32_t blendMode = 0;
  uint32_t childCoordMode = 0;
  uint32_t childKeepRotation = 0;
  int32_t childNode = -1;
  uint32_t attachIndex = 0;
  uint32_t drawKind = 0;
  float quadLeft = 0.0f;
  float quadBottom = 0.0f;
  float quadRight = 0.0f;
  float quadTop = 0.0f;
  uint32_t resourceType = 0;
  std::vector<ResourceRef> resources;
  std::vector<ResourceRef> motions;
  std::vector<ResourceRef> morphMotions;
  std::vector<ResourceRef> textures;
  uint32_t attributeFlags = 0;
  std::vector<MomList> momLists;
};

struct Branch {
  uint32_t branchFlags = 0;
  int32_t branchId = 0;
  float sphereRadius = 0.0f;
  float farDistance = 0.0f;
  float startDelay = 0.0f;
  float endTime = -1.0f;
  uint32_t coordMode = 0;
  uint32_t coordBranch = 0;
  int32_t coordNode = -1;
  uint32_t coordKeepRotation = 0;
  int32_t noticeA = 0;
  int32_t noticeB = 0;
  std::vector<Chain> chains;
  int32_t sortGroup = 0;
  int32_t repeatNum = 1;
  std::vector<LeafControl> leafControls;
};

struct Trunk {
  uint32_t optionParam = 0;
  // An entry without a trunk block (pTrunkBlock 0).
  bool noBlock = false;
  uint32_t trunkFlags = 0;
  float sphereRadius = 0.0f;
  float farDistance = 0.0f;
  float startDelay = 0.0f;
  float endTime = -1.0f;
  std::vector<Notice> notices;
  std::vector<Branch> branches;
};

// A written image with where its pointer fields lie (the offsets the POF0 table lists).
struct VldaImage {
  Bytes bytes;
  std::vector<uint32_t> pointerFields;
  uint32_t pof0Offset = 0;
};

class VldaWriter {
public:
  std::vector<Trunk> trunks;
  // The header as written; a test may change them.
  uint32_t version = 2004083102;
  uint8_t dataType = '2';
  char endian[2] = {'L', 'E'};

  VldaImage write() const;
};

// One pack entry: its stream (written as given) and virtual id; noData writes the data word 0.
struct VlrsEntry {
  Bytes stream;
  int32_t virtualId = 0;
  bool noData = false;
};

// A written pack with where its entry streams and pointer fields lie.
struct VlrsImage {
  Bytes bytes;
  std::vector<uint32_t> entryOffsets;  // 0 for an entry without data
  std::vector<uint32_t> pointerFields;
  uint32_t pof0Offset = 0;
};

class VlrsWriter {
public:
  std::vector<VlrsEntry> entries;
  // The header as written; a test may change them.
  uint32_t version = 2004083102;
  uint16_t flags = 0;

  VlrsImage write() const;
};

// A text table: name, texts, typed defaults.
struct TextTable {
  struct Default {
    uint32_t id = 0;
    int32_t type = 0;  // _sFontDef::VariantTypeID, 0 to 3
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0.0f;
    std::string s;
  };
  std::string name;
  std::vector<std::pair<uint32_t, std::string>> texts;
  std::vector<Default> defaults;
};

struct CameraResource {
  uint8_t cameraId = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float target[3] = {0.0f, 0.0f, 0.0f};
  float upVector[3] = {0.0f, 0.0f, 0.0f};
  float fovY = 0.0f;
  float aspect = 0.0f;
  float nearClip = 1.0f;
  float farClip = 1000.0f;
  bool perspective = true;
  uint32_t width = 0;
  uint32_t height = 0;
};

// The binary object stream of the table, named after it, whose root class it records; empty
// when it could not be written.
Bytes textTableStream(const TextTable& table);
// The binary object stream of a camera resource under the name the kit registers it by.
Bytes cameraResourceStream(const CameraResource& camera, const std::string& name);

}  // namespace velkwriter
