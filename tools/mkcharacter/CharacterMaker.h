// The data tree's driver characters, one small character of our own design per rival of the
// rival table (tools/mkgamedata), each with its own hair colour:
//
//   CHARACTER/CHARACTER_DATA.ini        "SHADOW" "Model", "CharacterOrder" 1.. = the rivals,
//                                       each rival's "Entity" and "Edge"
//   CHARACTER/<rival>/<rival>.zfo       the body (scene database)
//   CHARACTER/<rival>/<rival>.edg       its outline (edge file)
//   CHARACTER/<rival>/<rival>_idle.plu  an idle nod of the head (animation database)
//   CHARACTER/chr_shadow.zfo            the ground shadow every character stands on
//   CHARACTER/EdgeTransparency.dat      the outline transparency values (0, 1, 0, 0.6)
//
// A body: a skeleton "root" > "Head" > "eye_ctrl" > "eye_EX<n>" with the eyes of each set,
// and the meshes (smooth ellipsoids): "chr_body" and "chr_face" (skinned, W2 materials),
// "chr_hair" (skinned to the head), the hands "chr_te_0R_hand" and "chr_te_1L_hand", the tail
// "chr_osage_0_tail", the glasses "chr_glasses" with the transparent state "chr_glasses_lens",
// and the node "Shadow" on the ground. The face is a blend-shape mesh: its base and six blend
// geometries drop the chin a step further each (target k by k x kChinStep). The user file
// "chr_textbl" names the texture pairs: face 0 ("chr_face_tex0", "chr_cheek_tex0"), the
// textures the face material draws with, and face 1 ("chr_face_tex1", "chr_cheek_tex1"),
// blushing (the data tree's characters have these two). The edge file holds a quad on every
// edge of the body, the face and the hair (each named like the mesh's display list); only the
// face, which changes shape, has a vertex index table ("chr_face").
//
// The character stands on the origin facing +z, the head's centre at kHeadHeight.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/peluwriter/PeluWriter.h"

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkcharacter {

using Bytes = std::vector<uint8_t>;
using Files = std::vector<std::pair<std::string, Bytes>>;

inline constexpr float kHeadHeight = 1.5f;
inline constexpr float kFaceRadius = 0.2f;
inline constexpr float kChinStep = 0.02f;
inline constexpr uint32_t kFaceBlendGeometries = 6;
inline constexpr uint32_t kSkinColour = 0xFFF0C8A0u;
inline constexpr uint32_t kBlushColour = 0xFFF06060u;
inline constexpr uint32_t kOutlineColour = 0xFF101018u;  // 0xAARRGGBB
inline constexpr int kIdleFrames = 60;

// What a character holds; the defaults are the data tree's.
struct CharacterDesc {
  std::string name = "Rookie";
  uint32_t hairColour = 0xFF402010u;
  // Hand models: the text after "chr" and before "_hand" ("_te_0R").
  std::vector<std::string> hands = {"_te_0R", "_te_1L"};
  std::vector<uint32_t> eyeSets = {0, 1};
  std::vector<uint32_t> tails = {0};
  uint32_t blendGeometries = kFaceBlendGeometries;
  // The face's facets: rings from pole to pole and facets around a ring.
  int faceStacks = 6;
  int faceSlices = 8;
  // Texture pairs of the replacement table: face g draws with "chr_face_tex<g>" and
  // "chr_cheek_tex<g>", the skin colour for g = 0 and a blush for the others.
  uint32_t texturePairs = 2;
  bool lens = true;
  bool textureTable = true;
};

// The character database's entries: one per rival of the rival table, in its order.
std::vector<CharacterDesc> dataTreeCharacters();

// The body's scene database, with one reference for the caller.
_sSerial::_sSceneDatabase* makeCharacter(const CharacterDesc& desc);
// The shared ground shadow's scene database, with one reference for the caller.
_sSerial::_sSceneDatabase* makeShadowModel();
// The character's edge file.
Bytes characterEdgeFile(const CharacterDesc& desc);
// The idle nod of the head.
peluwriter::AnimationDesc idleAnimation(const CharacterDesc& desc);
// The replacement texture table's bytes for the names.
Bytes textureTable(const std::vector<std::string>& names);
// The edge-transparency file of the four values.
Bytes edgeTransparencyFile(float minimum, float maximum, float scale, float offset, uint32_t version = 1);
// The character data file naming the characters (each below CHARACTER/<name>/).
std::string characterDataFile(const std::vector<CharacterDesc>& characters);

// Writes every file of the characters below dataDir/CHARACTER (the archive is mkdata.sh's,
// with mkxaf); false when one cannot be written.
bool writeCharacterTree(const std::string& dataDir, const std::vector<CharacterDesc>& characters);

}  // namespace mkcharacter
