// cVostEffect: the setters of the layer and pattern-list modules. Their blocks name tables of
// entry records (kit record lists); an entry outside a table is not found.
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostModuleIds.h"
#include "kit2d/velk_mom_base.h"
#include "game/vostmodules/velm_list_draw.h"

namespace {

// _velmLayerDraw (2044): 0 hidden flag, 36 UV table (U 8, V 12, W 16, H 20), 48 layer table.
// _velmLayerDraw2 (2063): 0 hidden flag, 16 surface, 56 layer table.
// A layer record: 0 pattern, 4 motion id, 8 colour id, 36 to 48 red, green, blue, alpha.
constexpr uint32_t kLayerHidden = 0;
constexpr uint32_t kLayerUVTable = 36;
constexpr uint32_t kLayerTable = 48;
constexpr uint32_t kLayer2Surface = 16;
constexpr uint32_t kLayer2Table = 56;
// Alpha, the last field used, starts at 48 and ends at 52, the record's full length.
constexpr uint32_t kLayerRecordBytes = 52;
constexpr uint32_t kUVRecordBytes = 24;
constexpr uint32_t kLayerPattern = 0;
constexpr uint32_t kLayerMotion = 4;
constexpr uint32_t kLayerColorId = 8;
constexpr uint32_t kLayerRed = 36;

// _velmListDraw (2029) and _velmListDraw2 (2066): 4 surface, 68 entry table; an entry record:
// 16 to 28 red, green, blue, alpha, 32 pattern.
constexpr uint32_t kListSurface = 4;
constexpr uint32_t kListTable = 68;
constexpr uint32_t kListRecordBytes = 36;
constexpr uint32_t kListRed = 16;
constexpr uint32_t kListPattern = 32;

// Writes the four channels only when the record reaches past alpha, so a colour is set whole or
// not at all. For a layer record that means 36 + 16 = 52 bytes.
bool setColour(const cVostBlock& record, uint32_t at, float r, float g, float b, float a) {
  if (!record.holds(at + 16)) return false;
  record.setF32(at, r);
  record.setF32(at + 4, g);
  record.setF32(at + 8, b);
  record.setF32(at + 12, a);
  return true;
}

// The colour of every entry of the table; false when the module is not found.
bool setEveryColour(const cVostBlock& block, uint32_t table, uint32_t recordBytes, uint32_t at, float r, float g,
                    float b, float a) {
  // Separates a missing module from an empty table: the first gives false, the second runs no loop
  // and gives true.
  if (!block) return false;
  const uint32_t n = block.list(table).count();
  // Results of the single writes are dropped, so one entry that cannot take the colour does not
  // stop the rest.
  for (uint32_t i = 0; i < n; ++i) setColour(block.item(table, i, recordBytes), at, r, g, b, a);
  return true;
}

}  // namespace

// ---- _velmLayerDraw ----

bool cVostEffect::setLayerDraw(int32_t controlId, int32_t entry, int32_t pattern, bool keep) {
  // Kept before the write and whether or not the write succeeds, so the pattern can be replayed
  // once the module can be found. The replay calls back with keep false.
  keepValue(keep, cVostSoftCtrlStack::kKIND_LAYER_DRAW, controlId, entry, pattern);
  // The chain needs no checks of its own: findEntry turns a wrong id, another module class or a
  // negative entry into an empty block, and setS32's result is passed on.
  return findEntry(controlId, vostmom::kLayerDraw, kLayerTable, entry, kLayerRecordBytes).setS32(kLayerPattern, pattern);
}

bool cVostEffect::setLayerDrawMotionID(int32_t controlId, int32_t entry, int32_t motionId, bool /*flag*/) {
  return findEntry(controlId, vostmom::kLayerDraw, kLayerTable, entry, kLayerRecordBytes).setS32(kLayerMotion, motionId);
}

bool cVostEffect::setLayerDrawColorID(int32_t controlId, int32_t entry, uint32_t colorId) {
  return findEntry(controlId, vostmom::kLayerDraw, kLayerTable, entry, kLayerRecordBytes).setU32(kLayerColorId, colorId);
}

bool cVostEffect::setLayerDrawIndexColor(int32_t controlId, int32_t entry, float r, float g, float b, float a) {
  return setColour(findEntry(controlId, vostmom::kLayerDraw, kLayerTable, entry, kLayerRecordBytes), kLayerRed, r, g,
                   b, a);
}

bool cVostEffect::setLayerDrawAlpha(int32_t controlId, int32_t entry, float a) {
  // Alpha is the fourth channel, 36 + 12 = 48; the layer's red, green and blue stay as they were.
  return findEntry(controlId, vostmom::kLayerDraw, kLayerTable, entry, kLayerRecordBytes).setF32(kLayerRed + 12, a);
}

bool cVostEffect::setLayerDrawColor(int32_t controlId, float r, float g, float b, float a) {
  return setEveryColour(findBlock(controlId, vostmom::kLayerDraw), kLayerTable, kLayerRecordBytes, kLayerRed, r, g, b,
                        a);
}

bool cVostEffect::setLayerDrawU(int32_t controlId, int32_t entry, float value) {
  // The entry indexes the UV table at 36, not the layer table at 48, so the same number may name
  // unrelated records.
  return findEntry(controlId, vostmom::kLayerDraw, kLayerUVTable, entry, kUVRecordBytes).setF32(8, value);
}

bool cVostEffect::setLayerDrawV(int32_t controlId, int32_t entry, float value) {
  return findEntry(controlId, vostmom::kLayerDraw, kLayerUVTable, entry, kUVRecordBytes).setF32(12, value);
}

bool cVostEffect::setLayerDrawW(int32_t controlId, int32_t entry, float value) {
  return findEntry(controlId, vostmom::kLayerDraw, kLayerUVTable, entry, kUVRecordBytes).setF32(16, value);
}

bool cVostEffect::setLayerDrawH(int32_t controlId, int32_t entry, float value) {
  return findEntry(controlId, vostmom::kLayerDraw, kLayerUVTable, entry, kUVRecordBytes).setF32(20, value);
}

bool cVostEffect::getLayerDrawUVWH(int32_t controlId, int32_t entry, float& u, float& v, float& w, float& h) const {
  const cVostBlock record = findEntry(controlId, vostmom::kLayerDraw, kLayerUVTable, entry, kUVRecordBytes);
  // Checked for the full 24 bytes before any output is assigned: on failure the caller's four
  // variables keep their values.
  if (!record.holds(kUVRecordBytes)) return false;
  u = record.f32(8);
  v = record.f32(12);
  w = record.f32(16);
  h = record.f32(20);
  return true;
}

bool cVostEffect::setLayerDrawEnable(int32_t controlId, bool enable) {
  // The block stores the opposite sense: enabling writes 0 to the hidden flag, disabling writes 1.
  return findBlock(controlId, vostmom::kLayerDraw).setS32(kLayerHidden, enable ? 0 : 1);
}

// ---- _velmLayerDraw2 ----

bool cVostEffect::setLayerDraw2(int32_t controlId, int32_t entry, int32_t pattern, bool keep) {
  // A kind of its own keeps these packets apart from setLayerDraw's; the replay would otherwise
  // look for the wrong module class and find nothing.
  keepValue(keep, cVostSoftCtrlStack::kKIND_LAYER_DRAW2, controlId, entry, pattern);
  return findEntry(controlId, vostmom::kLayerDraw2, kLayer2Table, entry, kLayerRecordBytes)
      .setS32(kLayerPattern, pattern);
}

bool cVostEffect::setLayerDraw2_ColorID(int32_t controlId, int32_t entry, uint32_t colorId) {
  return findEntry(controlId, vostmom::kLayerDraw2, kLayer2Table, entry, kLayerRecordBytes)
      .setU32(kLayerColorId, colorId);
}

bool cVostEffect::setLayerDraw2_IndexColor(int32_t controlId, int32_t entry, float r, float g, float b, float a) {
  return setColour(findEntry(controlId, vostmom::kLayerDraw2, kLayer2Table, entry, kLayerRecordBytes), kLayerRed, r,
                   g, b, a);
}

bool cVostEffect::setLayerDraw2_Color(int32_t controlId, float r, float g, float b, float a) {
  return setEveryColour(findBlock(controlId, vostmom::kLayerDraw2), kLayer2Table, kLayerRecordBytes, kLayerRed, r, g,
                        b, a);
}

bool cVostEffect::setLayerDraw2_Surface(int32_t controlId, int32_t surface) {
  // One surface for the whole module: the word lies in the block itself, not in a layer record.
  return findBlock(controlId, vostmom::kLayerDraw2).setS32(kLayer2Surface, surface);
}

bool cVostEffect::setLayerDraw2_Enable(int32_t controlId, bool enable) {
  return findBlock(controlId, vostmom::kLayerDraw2).setS32(kLayerHidden, enable ? 0 : 1);
}

// ---- _velmListDraw, _velmListDraw2 ----

bool cVostEffect::setPatternList(int32_t controlId, int32_t entry, int32_t pattern, bool keep) {
  // The kept packet carries entry as its index and pattern as its value, the order in which
  // replaySoftCtrlPacket hands them back.
  keepValue(keep, cVostSoftCtrlStack::kKIND_PATTERN_LIST, controlId, entry, pattern);
  return findEntry(controlId, vostmom::kListDraw, kListTable, entry, kListRecordBytes).setS32(kListPattern, pattern);
}

int32_t cVostEffect::getPatternList(int32_t controlId, int32_t entry) const {
  const cVostBlock record = findEntry(controlId, vostmom::kListDraw, kListTable, entry, kListRecordBytes);
  // A record that cannot be read gives -1, which looks the same as a stored -1.
  return record.holds(kListPattern + 4) ? record.s32(kListPattern) : -1;
}

bool cVostEffect::setPatternListColor(int32_t controlId, int32_t entry, float r, float g, float b, float a) {
  // List colours start at 16 and end at 32, just before the pattern word, so setting a colour
  // leaves the pattern alone.
  return setColour(findEntry(controlId, vostmom::kListDraw, kListTable, entry, kListRecordBytes), kListRed, r, g, b, a);
}

bool cVostEffect::setPatternListSurface(int32_t controlId, int32_t surface) {
  return findBlock(controlId, vostmom::kListDraw).setS32(kListSurface, surface);
}

bool cVostEffect::setPatternListDraw2(int32_t controlId, int32_t entry, int32_t pattern, bool keep) {
  keepValue(keep, cVostSoftCtrlStack::kKIND_PATTERN_LIST_DRAW2, controlId, entry, pattern);
  // Offsets are shared with the first list version; the module id passed to findEntry is what
  // separates them.
  return findEntry(controlId, vostmom::kListDraw2, kListTable, entry, kListRecordBytes).setS32(kListPattern, pattern);
}

int32_t cVostEffect::getPatternListDraw2(int32_t controlId, int32_t entry) const {
  const cVostBlock record = findEntry(controlId, vostmom::kListDraw2, kListTable, entry, kListRecordBytes);
  return record.holds(kListPattern + 4) ? record.s32(kListPattern) : -1;
}

bool cVostEffect::setPatternListDraw2_Color(int32_t controlId, int32_t entry, float r, float g, float b, float a) {
  return setColour(findEntry(controlId, vostmom::kListDraw2, kListTable, entry, kListRecordBytes), kListRed, r, g, b,
                   a);
}

bool cVostEffect::setPatternListDraw2_Surface(int32_t controlId, int32_t surface) {
  return findBlock(controlId, vostmom::kListDraw2).setS32(kListSurface, surface);
}

// ---- The pattern-list modules' own operations ----

bool cVostEffect::setPatternListTexture(int32_t controlId, _sSerial::_sTexture* texture) {
  // The texture goes to the module object instead of its block, hence the lookup by type. Nothing
  // is kept here, and replaySoftCtrlPacket has no kind that would set it again.
  auto* m = findAs<_velmListDraw>(controlId);
  if (m == nullptr) return false;
  m->setUserTexture(texture);
  return true;
}

bool cVostEffect::setPatternListDraw2_Texture(int32_t controlId, _sSerial::_sTexture* texture) {
  // Not kept either, unlike setPrimitiveDraw2_Texture, which can record its texture for replay.
  auto* m = findAs<_velmListDraw2>(controlId);
  if (m == nullptr) return false;
  m->setUserTexture(texture);
  return true;
}

bool cVostEffect::setPatternListDraw2_SceneDataBase(int32_t controlId, _sSerial::_sSceneDatabase* database) {
  // The database pointer is handed to the module as it is, null included; false means solely that
  // no module of this type was found.
  auto* m = findAs<_velmListDraw2>(controlId);
  if (m == nullptr) return false;
  m->setSceneDatabaseTex(database);
  return true;
}
