/*
 * Keeps the state that all cut scenes share in static members and fills, hands out and releases
 * it. initialize reads the profile first and the sequence table second, then sizes the letterbox
 * and registers the archive; terminate undoes this. Between the two, loadCommonResource and
 * unloadCommonResource form a counted pair: the first load creates the textures, font and rain
 * states, and the last unload destroys them. The path buffers link the steps, since the profile or
 * the versus code writes them and the loaders then read them. An empty path simply means that
 * nothing is loaded.
 */
#include "game/character/DemoDatabase.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/font/zirn_font.h"
#include "engine/font/zirn_font_manager.h"
#include "text/Glyph.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "files/FileManager.h"
#include "files/VolumeXAF.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/RivalTable.h"
#include "game/character/DemoStoryRows.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/screens2d/VostPath.h"
#include "game/util/FileUtil.h"
#include "game/util/Primitive.h"
#include "game/util/SettingFile.h"

char cDemoDatabase::demoPath[kPathSize];
char cDemoDatabase::balloonTexEfoName[kPathSize];
char cDemoDatabase::balloonFontRfoName[kPathSize];
char cDemoDatabase::extraModelPathName[kPathSize];
char cDemoDatabase::voicePathName[kPathSize];
char cDemoDatabase::bgmsePathName[kPathSize];
char cDemoDatabase::rainDrapEfoName[kPathSize];
char cDemoDatabase::shuchuEfoName[kPathSize];
char cDemoDatabase::vsRivalTexEfoName[kPathSize];
char cDemoDatabase::vsCourseTexEfoName[kPathSize];
char cDemoDatabase::vsOrderTexEfoName[kPathSize];
char cDemoDatabase::vsExplanationTexEfoName[kPathSize];
char cDemoDatabase::vsRivalTexEfoNameChi[kPathSize];
char cDemoDatabase::vsCourseTexEfoNameChi[kPathSize];
char cDemoDatabase::vsOrderTexEfoNameChi[kPathSize];
char cDemoDatabase::vsExplanationTexEfoNameChi[kPathSize];
const char* cDemoDatabase::demoProfileName = "./data/DEMO/DEMO_DATA.ini";
const char* cDemoDatabase::xafPath = cDemoDatabase::kXafPath;

// Bits of kFLAG_*. initialize clears them all, so a flag set from outside, such as kFLAG_VIEWER,
// has to be set after it.
uint32_t cDemoDatabase::flags = 0;
float cDemoDatabase::trimLineWidth = 96.0f;
float cDemoDatabase::screenAspectRatio = 1.7708334f;
int32_t cDemoDatabase::loadCount = 0;

_sSerial::_sSceneDatabase* cDemoDatabase::pSdbBlnTex = nullptr;
std::map<std::string, _sSerial::_sTexture*>* cDemoDatabase::pBlnTexMap = nullptr;
_sFontDatabase cDemoDatabase::fontDb;
_sFontManager* cDemoDatabase::pFontMan = nullptr;
_sFont* cDemoDatabase::pFont = nullptr;
// Stays 32 until a balloon font loads, then holds the widest horizontal advance among its glyphs.
// Unloading does not reset it.
uint16_t cDemoDatabase::maxGlyphWidth = 32;
_sSerial::_sColor8 cDemoDatabase::balloonColor = {0xFFFFFFFFu};
// Indexed by time * 2 + weather, both 0 or 1; the viewer takes entry 0.
_sSerial::_sColor8 cDemoDatabase::balloonColorTbl[4] = {{0xFFFFFFF0u}, {0xFFFFFFF0u}, {0xFFFFFFF0u}, {0xFFFFFFF0u}};
_sSerial::_sSceneDatabase* cDemoDatabase::pSdbRainDrop = nullptr;
_sSerial::_sSceneDatabase* cDemoDatabase::pSdbVsRivalTex = nullptr;
_sSerial::_sSceneDatabase* cDemoDatabase::pSdbVsCourseTex = nullptr;
_sSerial::_sSceneDatabase* cDemoDatabase::pSdbVsOrderTex = nullptr;
_sSerial::_sSceneDatabase* cDemoDatabase::pSdbVsExplanationTex = nullptr;
_sSerial::_sTexture* cDemoDatabase::pTexVsRival = nullptr;
_sSerial::_sTexture* cDemoDatabase::pTexVsCourse = nullptr;
_sSerial::_sTexture* cDemoDatabase::pTexVsOrder = nullptr;
_sSerial::_sTexture* cDemoDatabase::pTexVsExplanation = nullptr;
_sSerial::_sSceneDatabase* cDemoDatabase::pSdbShuchu = nullptr;
_sSerial::_sTexture* cDemoDatabase::pTexShuchu = nullptr;
// A row of the versus tables, not a rival's ID. It also serves as the fallback when versusRival
// finds no match, so the last choice persists.
int32_t cDemoDatabase::rivalId = 0;
int32_t cDemoDatabase::viewerRivalCounter = 0;

int32_t cDemoDatabase::courseIndex = 0;
int32_t cDemoDatabase::courseDirectionIndex = 0;
int32_t cDemoDatabase::courseTime = 0;
int32_t cDemoDatabase::courseWeather = 0;
_sSerial::_sVector3d cDemoDatabase::sceneLight = {0.0f, 0.0f, 0.0f};
gorlan::VolumeXAF* cDemoDatabase::pXafVolume = nullptr;

// Runs parallel to courseNameTbl: the height at index i belongs to the course name at index i, so
// both must keep the same order.
const float cDemoDatabase::groundHeightTbl[kStageCount] = {0.0f, 716.5f, 455.753f, 1130.0f, 1290.0f, 280.3f, 1010.0f, 902.0f};
const char* const* cDemoDatabase::courseNameTbl = demo_rows::kCourse;

namespace {

// The versus-banner file names of the story rivals, built once from the story rows.
struct VersusNames {
  // Zeroed, so rows from kRivalCount up to kRivalRows remain empty strings rather than garbage.
  // kRivalCount must not exceed kRivalRows, because the constructor writes without a bounds check.
  char rival[cDemoDatabase::kRivalRows][cDemoDatabase::kPathSize] = {};
  char course[cDemoDatabase::kRivalRows][cDemoDatabase::kPathSize] = {};
  VersusNames() {
    for (int32_t i = 0; i < demo_rows::kRivalCount; ++i) {
      const demo_rows::Rival& r = demo_rows::kRival[i];
      std::snprintf(rival[i], sizeof rival[i], "K100_rivalname_%s.zfo", r.character);
      // The rival's course field is an index into kCourse, so reordering the course names also
      // changes which banner file each rival gets.
      std::snprintf(course[i], sizeof course[i], "K100_crsname_m_R8_%s.zfo", demo_rows::kCourse[r.course]);
    }
  }
};
const VersusNames& versusNames() {
  // Built on the first call and kept until the program ends, which is why the pointers handed out
  // by rivalRows and courseRows stay valid.
  static const VersusNames names;
  return names;
}

const char* const* rivalRows() {
  // Each call refills the table with the same addresses, so calling it repeatedly changes nothing
  // for holders of earlier results.
  static const char* rows[cDemoDatabase::kRivalRows];
  for (int32_t i = 0; i < cDemoDatabase::kRivalRows; ++i) rows[i] = versusNames().rival[i];
  return rows;
}
const char* const* courseRows() {
  static const char* rows[cDemoDatabase::kRivalRows];
  for (int32_t i = 0; i < cDemoDatabase::kRivalRows; ++i) rows[i] = versusNames().course[i];
  return rows;
}

}  // namespace

// Both name tables hold null pointers until initialize fills them. loadVersusTextures formats
// their entries with %s, so initialize has to run first.
const char* cDemoDatabase::vsRivalNameTbl[kRivalRows] = {};
const char* cDemoDatabase::vsCourseNameTbl[kRivalRows] = {};
// One row per rival, in step with vsRivalNameTbl, vsCourseNameTbl and vsOrderOffsetTbl. The number
// starts again at 1 for each group of rivals: rows 2 to 4 use 1, 2 and 3, and row 5 is back at 1.
// Row 13 uses the "extra" banner and row 29 the "last" one.
const char* const cDemoDatabase::vsOrderNameTbl[kRivalRows] = {
    "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo", "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo",
    "K100_battlenum_m_R8_3.zfo", "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo", "K100_battlenum_m_R8_3.zfo",
    "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo", "K100_battlenum_m_R8_3.zfo", "K100_battlenum_m_R8_4.zfo",
    "K100_battlenum_m_R8_5.zfo", "K100_battlenum_m_R8_extra.zfo", "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo",
    "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo", "K100_battlenum_m_R8_3.zfo", "K100_battlenum_m_R8_4.zfo",
    "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo", "K100_battlenum_m_R8_3.zfo", "K100_battlenum_m_R8_4.zfo",
    "K100_battlenum_m_R8_1.zfo", "K100_battlenum_m_R8_2.zfo", "K100_battlenum_m_R8_3.zfo", "K100_battlenum_m_R8_4.zfo",
    "K100_battlenum_m_R8_5.zfo", "K100_battlenum_m_R8_last.zfo",
};
// The value is shared by runs of rows: 212 for rows 0 and 1, 142 for 2 to 7, 140 for 8 to 13, 250
// for 14 to 19 and 140 for the rest. A rival inserted in the middle needs an entry here as well as
// in the name tables.
const float cDemoDatabase::vsOrderOffsetTbl[kRivalRows] = {212, 212, 142, 142, 142, 142, 142, 142, 140, 140,
                                                           140, 140, 140, 140, 250, 250, 250, 250, 250, 250,
                                                           140, 140, 140, 140, 140, 140, 140, 140, 140, 140};

namespace {

// A path into one of the 128-byte name fields; a longer one is cut.
__attribute__((format(printf, 2, 3))) void formatName(char* out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The size is fixed at kPathSize and not passed in, so the target must be a buffer of at least
  // 128 bytes. The result is terminated even when it is cut.
  std::vsnprintf(out, cDemoDatabase::kPathSize, format, args);
  va_end(args);
}

// A null value becomes an empty string and a long one is cut to 127 characters. The target must
// hold kPathSize bytes.
void copyValue(char* out, const char* value) {
  std::snprintf(out, cDemoDatabase::kPathSize, "%s", value != nullptr ? value : "");
}

// Ignores case and does not check for null, so both strings must exist.
bool keyIs(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Loads a scene database and lets go of its textures' image files.
_sSerial::_sSceneDatabase* loadDatabase(const char* path) {
  // A path the profile left out is an empty string, so a missing key ends here as a null database
  // instead of a file access.
  if (path == nullptr || path[0] == '\0') return nullptr;
  _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(path);
  if (db != nullptr) db->deleteTextureFile();
  return db;
}

// The result still belongs to the database, so it must be dropped when that database is destroyed.
// A missing or empty database gives null.
_sSerial::_sTexture* firstTexture(_sSerial::_sSceneDatabase* db) {
  return db != nullptr && db->texture.getSize() > 0 ? db->texture[0] : nullptr;
}

// Takes the pointer by reference and nulls it, so a second call on the same member does nothing.
void destroyDatabase(_sSerial::_sSceneDatabase*& db) {
  if (db != nullptr) db->destroy();
  db = nullptr;
}

void cacheTextures(_sSerial::_sSceneDatabase* db) {
  cRenderer* renderer = cRenderer::getInstance();
  if (db == nullptr || renderer == nullptr) return;
  // Lives until the function returns, so all cacheTexture calls of this database fall within one
  // batch. It is created after the null checks, so nothing is opened when there is nothing to
  // upload.
  const cRenderer::cUploadBatch batch;
  for (int32_t i = 0; i < db->texture.getSize(); ++i) {
    if (db->texture[i] != nullptr) renderer->cacheTexture(db->texture[i]);
  }
}

// Gives null while no renderer exists; callers have to test for that.
cShaderDriverManager* shaderDrivers() {
  cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

bool chineseOutput() { return (cDemoDatabase::flags & cDemoDatabase::kFLAG_CHINESE) != 0; }
bool viewerMode() { return (cDemoDatabase::flags & cDemoDatabase::kFLAG_VIEWER) != 0; }

// The rival number whose versus textures are loaded.
int32_t versusRival() {
  cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr) {
    // Without a session each call steps to the next row and wraps after the last: 28, 29, 0.
    // Calling this function therefore has a side effect, and loadVersusTextures calls it once per
    // load.
    const int32_t n = cDemoDatabase::viewerRivalCounter;
    cDemoDatabase::viewerRivalCounter = (n + 1) % cDemoDatabase::kRivalRows;
    return n;
  }
  const iRivalTable* table = iRivalTable::get();
  if (table == nullptr || session->slRivalWord < 0) return cDemoDatabase::rivalId;
  // Turns the session's rival ID into its position in the rival table, because the versus tables
  // are indexed by position. An ID that is not in the table falls through to the previous rivalId.
  for (int32_t i = 0; i < table->getRivalCount(); ++i) {
    const cRivalData* r = table->getRivalRecord(i);
    if (r != nullptr && r->ulRivalID == static_cast<uint32_t>(session->slRivalWord)) return i;
  }
  return cDemoDatabase::rivalId;
}

// Fills the texture map, picks the balloon colour, loads the font and builds the font manager and
// text object. A missing texture or font file does not stop it: pFontMan and pFont are created
// either way.
void loadBalloonResources() {
  using db = cDemoDatabase;
  db::pSdbBlnTex = loadDatabase(db::balloonTexEfoName);
  if (db::pBlnTexMap == nullptr) db::pBlnTexMap = new std::map<std::string, _sSerial::_sTexture*>;
  db::pBlnTexMap->clear();
  if (db::pSdbBlnTex != nullptr) {
    for (int32_t i = 0; i < db::pSdbBlnTex->texture.getSize(); ++i) {
      _sSerial::_sTexture* t = db::pSdbBlnTex->texture[i];
      if (t == nullptr) continue;
      std::string name = t->name.getText();
      // Cuts at the last dot, so "a.b.tga" is stored as "a.b". getBalloonTextureByName cuts its
      // argument the same way, and the two must stay alike or lookups fail.
      const size_t dot = name.rfind('.');
      if (dot != std::string::npos) name.erase(dot);
      db::pBlnTexMap->emplace(name, t);  // the first texture of a name wins
    }
  }
  if (viewerMode()) {
    db::balloonColor = db::balloonColorTbl[0];
  } else if (const cGameSession* session = cGameSession::_pInstance) {
    // Without a race there is no course key, and balloonColor keeps the value it had.
    const uint32_t code = session->pRace != nullptr ? session->pRace->getCourseKey() : iRaceCourse::kNoCourseKey;
    if (code != iRaceCourse::kNoCourseKey) {
      // Time sits in bits 20 to 23 and weather in bits 24 to 27. For a key of 0x01100000 both come
      // out as 1, which selects entry 1 * 2 + 1 = 3.
      const uint32_t time = code >> 20 & 0xF;
      const uint32_t weather = code >> 24 & 0xF;
      // Only 0 and 1 are course conditions; others leave the colour.
      if (time <= 1 && weather <= 1) db::balloonColor = db::balloonColorTbl[time * 2 + weather];
    }
  }
  if (db::balloonFontRfoName[0] != '\0' && db::fontDb.createFromFile(db::balloonFontRfoName, 0)) {
    if (_sSerial::_sSceneDatabase* pages = db::fontDb.pSceneDatabase) {
      for (int32_t i = 0; i < pages->texture.getSize(); ++i) {
        _sSerial::_sTexture* t = pages->texture[i];
        if (t == nullptr) continue;
        t->minFilter = 1;
        t->magFilter = 1;
        t->mipFilter = 1;
        t->parameterChanged = true;
      }
    }
    uint16_t widest = 0;
    for (uint16_t i = 0;; ++i) {
      const dastel::Glyph* g = db::fontDb.getGlyphByIndex(i);
      // The glyph list ends at the first null. The test for 0xFFFF stops the 16-bit index before
      // it wraps to 0, which would otherwise repeat the loop for ever on a full font.
      if (g == nullptr || i == 0xFFFF) break;
      if (g->cell_inc_x > widest) widest = g->cell_inc_x;
    }
    db::maxGlyphWidth = widest;
  }
  db::pFontMan = new _sFontManager;
  db::pFontMan->initialize(1, 512);
  // The manager gets a pointer to the static fontDb, so the manager has to be ended before fontDb
  // is destroyed. With no font pages, slot 0 stays without a database.
  if (db::fontDb.pSceneDatabase != nullptr) {
    db::pFontMan->setDatabase(0, &db::fontDb, _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D));
  }
  // A static of _sFont, so this setting is shared by all fonts and not just the one made below.
  _sFont::_idEncoding = 1;
  db::pFont = new _sFont;
  db::pFont->pManager = db::pFontMan;
  db::pFont->ulSlot = 0;
  db::pFont->position = {0.0f, 0.0f, 0.9999f};
  db::pFont->fScaleX = 1.0f;
  db::pFont->fScaleY = 1.0f;
  for (uint32_t& c : db::pFont->uCornerColor) c = 0xFF000000u;
  db::pFont->underlines.reserve(32);
}

void loadRainDrop() {
  using db = cDemoDatabase;
  db::pSdbRainDrop = loadDatabase(db::rainDrapEfoName);
  if (db::pSdbRainDrop == nullptr) return;
  cShaderDriverManager* drivers = shaderDrivers();
  for (int32_t i = 0; i < db::pSdbRainDrop->state.getSize(); ++i) {
    _sSerial::_sState* s = db::pSdbRainDrop->state[i];
    if (s == nullptr) continue;
    // A shader name that is present but empty gets the rain's own shader.
    if (!s->shaderName.isEmpty() && s->shaderName.getLength() == 0) {
      // Name and description have to be in place before attachShaderDriver is given the state
      // below.
      s->shaderName = "cstmPT_A";
      s->shaderDesc = 0x00050400u;
    }
    if (drivers != nullptr) drivers->attachShaderDriver(s, nullptr);
  }
}

void loadVersusTextures() {
  using db = cDemoDatabase;
  const char* base = VOST_PATH("Resource", "K100/");
  char folder[db::kPathSize];
  std::snprintf(folder, sizeof folder, "%s", base);
  db::rivalId = versusRival();
  // A rival beyond the 30 rows uses the files of row 0, while rivalId keeps the real number. With
  // rivalId 34, for example, r is 0.
  const int32_t r = db::rivalId >= 0 && db::rivalId < db::kRivalRows ? db::rivalId : 0;
  char* names[4];
  // The Chinese files carry the prefix "C_", so "K100_battlenum_m_R8_1.zfo" becomes
  // "C_K100_battlenum_m_R8_1.zfo" in the same folder. Either branch overwrites its path buffers,
  // including a rival texture path read from the profile.
  if (chineseOutput()) {
    formatName(db::vsRivalTexEfoNameChi, "%sC_%s", folder, db::vsRivalNameTbl[r]);
    formatName(db::vsCourseTexEfoNameChi, "%sC_%s", folder, db::vsCourseNameTbl[r]);
    formatName(db::vsOrderTexEfoNameChi, "%sC_%s", folder, db::vsOrderNameTbl[r]);
    formatName(db::vsExplanationTexEfoNameChi, "%sC_K100_buttonhelp_n_R8.zfo", folder);
    names[0] = db::vsRivalTexEfoNameChi;
    names[1] = db::vsCourseTexEfoNameChi;
    names[2] = db::vsOrderTexEfoNameChi;
    names[3] = db::vsExplanationTexEfoNameChi;
  } else {
    formatName(db::vsRivalTexEfoName, "%s%s", folder, db::vsRivalNameTbl[r]);
    formatName(db::vsCourseTexEfoName, "%s%s", folder, db::vsCourseNameTbl[r]);
    formatName(db::vsOrderTexEfoName, "%s%s", folder, db::vsOrderNameTbl[r]);
    formatName(db::vsExplanationTexEfoName, "%sK100_buttonhelp_n_R8.zfo", folder);
    names[0] = db::vsRivalTexEfoName;
    names[1] = db::vsCourseTexEfoName;
    names[2] = db::vsOrderTexEfoName;
    names[3] = db::vsExplanationTexEfoName;
  }
  // Each file loads on its own; one that fails leaves its database and texture null without
  // affecting the other three.
  db::pSdbVsRivalTex = loadDatabase(names[0]);
  db::pSdbVsCourseTex = loadDatabase(names[1]);
  db::pSdbVsOrderTex = loadDatabase(names[2]);
  db::pSdbVsExplanationTex = loadDatabase(names[3]);
  db::pTexVsRival = firstTexture(db::pSdbVsRivalTex);
  db::pTexVsCourse = firstTexture(db::pSdbVsCourseTex);
  db::pTexVsOrder = firstTexture(db::pSdbVsOrderTex);
  db::pTexVsExplanation = firstTexture(db::pSdbVsExplanationTex);
}

}  // namespace

// Empties the paths and the scene table before opening the file, so a failed load leaves no values
// of an earlier profile behind. Keys are matched without regard to case, and a repeated key takes
// its last value.
void cDemoDatabase::loadProfile(const char* path) {
  for (char* p : {demoPath, balloonTexEfoName, balloonFontRfoName, extraModelPathName, voicePathName, bgmsePathName,
                  rainDrapEfoName, vsRivalTexEfoName, vsRivalTexEfoNameChi, shuchuEfoName}) {
    p[0] = '\0';
  }
  unloadProfile();
  cSettingFile file;
  if (path == nullptr || !file.load(path)) return;
  // Comes before the search for "Common", so a profile without that section still gets its scene
  // table.
  loadSceneTable(file);
  SETTING_ENTRY* common = file.openList("Common");
  if (common == nullptr) return;
  struct Row {
    const char* key;
    char* member;
  } const rows[] = {
      {"DemoPath", demoPath},           {"BalloonTexture", balloonTexEfoName}, {"BalloonFont", balloonFontRfoName},
      {"ExtraModelPath", extraModelPathName}, {"VoicePath", voicePathName}, {"BGMSEPath", bgmsePathName},
      {"RainDropPath", rainDrapEfoName}, {"VSRivalTexture", vsRivalTexEfoName},
      {"VSRivalTextureEng", vsRivalTexEfoNameChi}, {"ShuchuTexture", shuchuEfoName},
  };
  for (settingKeyData* e = common->first; e != common->end; ++e) {
    if (keyIs(e->key, "BalloonActive")) {
      // Base 0 accepts decimal, 0x and octal forms. Text that is not a number, such as "on", reads
      // as 0 and turns the balloons off. The flag stores the opposite of the key, so leaving the
      // key out changes nothing.
      const unsigned long v = std::strtoul(e->value, nullptr, 0);
      if (v == 0) {
        flags |= kFLAG_BALLOON_OFF;
      } else {
        flags &= ~kFLAG_BALLOON_OFF;
      }
      continue;
    }
    for (const Row& r : rows) {
      // The text is copied into the static buffer because file is a local object and ends with
      // this function.
      if (keyIs(e->key, r.key)) copyValue(r.member, e->value);
    }
  }
  // The list from openList is released here by its caller; the early return above has none to
  // release.
  delete common;
}

void cDemoDatabase::computeTrimLine() {
  const _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  const _sSceneFrameBuffer* buffer = manager != nullptr ? manager->getAttachedFrameBuffer() : nullptr;
  const float windowHeight = static_cast<float>(_sSystem::ulWindowSizeY);
  if (buffer != nullptr) {
    computeTrimLine(true, static_cast<float>(buffer->getWidth()), static_cast<float>(buffer->getHeight()), windowHeight);
  } else {
    computeTrimLine(false, static_cast<float>(_sSystem::ulWindowSizeX), windowHeight, windowHeight);
  }
}

// Sets the bar height first and derives the aspect ratio of the picture between the bars from it.
// A 960 x 540 buffer in a 1080-line window gets bars of 540 / 1080 * 96 = 48, leaving 444 lines
// and a ratio of about 2.16. A 1920 x 1080 window without a buffer gets bars of 135, leaving 810
// lines and a ratio of about 2.37.
void cDemoDatabase::computeTrimLine(bool frameBuffer, float w, float h, float windowHeight) {
  if (frameBuffer) {
    trimLineWidth = windowHeight > 0.0f ? h / windowHeight * trimLineWidthBase : trimLineWidthBase;
  } else {
    trimLineWidth = h / 768.0f * trimLineWidthBase;
  }
  const float picture = h - 2.0f * trimLineWidth;
  // A picture with no height left gives a ratio of 0 instead of a division by zero, so code that
  // divides by the ratio must expect 0.
  screenAspectRatio = picture > 0.0f ? w / picture : 0.0f;
}

void cDemoDatabase::initialize() {
  for (int32_t i = 0; i < kRivalRows; ++i) {
    vsRivalNameTbl[i] = rivalRows()[i];
    vsCourseNameTbl[i] = courseRows()[i];
  }
  // Must precede loadProfile, which may set kFLAG_BALLOON_OFF, and the language test further down,
  // which sets kFLAG_CHINESE.
  flags = 0;
  loadProfile(demoProfileName);
  // Needs the scene table from loadProfile: the sequence rows store scene indexes looked up by
  // name, and names not found are dropped.
  loadSequence();
  delete pBlnTexMap;
  pBlnTexMap = new std::map<std::string, _sSerial::_sTexture*>;
  computeTrimLine();
  if (vostIsChinese()) flags |= kFLAG_CHINESE;
  // The volume is created once and kept if initialize runs again, so it is not registered twice.
  if (pXafVolume == nullptr) {
    pXafVolume = new gorlan::VolumeXAF;
    // The volume is registered whether the archive opened or not: its paths then fail to open.
    pXafVolume->open(xafPath, kSectorSize);
    if (gorlan::FileManager* files = gorlan::FileManager::_pInstance) files->registerVolume(pXafVolume, s_xafVolume);
  }
}

// Releases what initialize set up. It leaves loadCount and the counted resources alone; those go
// through unloadCommonResource.
void cDemoDatabase::terminate() {
  unloadProfile();
  unloadSequence();
  delete pBlnTexMap;
  pBlnTexMap = nullptr;
  flags = 0;
  if (pXafVolume != nullptr) {
    if (gorlan::FileManager* files = gorlan::FileManager::_pInstance) {
      // The volume leaves the file manager before it is closed and deleted, so the manager is not
      // left with a pointer to freed memory.
      if (files->searchVolume(s_xafVolume) != nullptr) files->unregisterVolume(s_xafVolume);
    }
    pXafVolume->close();
    delete pXafVolume;
    pXafVolume = nullptr;
  }
}

void cDemoDatabase::loadCommonResource() {
  if (loadCount == 0) {
    // Chinese output loads no balloon textures or font except in the viewer, so pFont and
    // pSdbBlnTex can be null after a successful call.
    if (!chineseOutput() || viewerMode()) loadBalloonResources();
    loadRainDrop();
    loadVersusTextures();
    pSdbShuchu = loadDatabase(shuchuEfoName);
    pTexShuchu = firstTexture(pSdbShuchu);
  }
  // Runs on every call and not just the first, so a later user's call hands the textures to the
  // renderer again. Databases that did not load are null here and are skipped.
  for (_sSerial::_sSceneDatabase* db : {pSdbRainDrop, pSdbVsRivalTex, pSdbVsCourseTex, pSdbVsOrderTex,
                                        pSdbVsExplanationTex, pSdbShuchu, pSdbBlnTex, fontDb.pSceneDatabase}) {
    cacheTextures(db);
  }
  // Counts even when some files failed to load, so every call needs its matching
  // unloadCommonResource.
  ++loadCount;
}

void cDemoDatabase::unloadCommonResource() {
  // A surplus call has no effect and cannot push the count below zero, which would keep the next
  // load from creating anything.
  if (loadCount <= 0) {
    loadCount = 0;
    return;
  }
  if (--loadCount != 0) return;
  destroyDatabase(pSdbBlnTex);
  // The map's pointers refer to textures of the database just destroyed. The map itself is kept
  // for the next load.
  if (pBlnTexMap != nullptr) pBlnTexMap->clear();
  // Taken down in reverse order of use: the font points to the manager, and the manager points to
  // fontDb.
  delete pFont;
  pFont = nullptr;
  if (pFontMan != nullptr) pFontMan->terminate();
  delete pFontMan;
  pFontMan = nullptr;
  fontDb.destroy();
  if (pSdbRainDrop != nullptr) {
    // The states belong to the rain database, so their drivers have to be detached while it still
    // exists.
    if (cShaderDriverManager* drivers = shaderDrivers()) {
      for (int32_t i = 0; i < pSdbRainDrop->state.getSize(); ++i) {
        if (pSdbRainDrop->state[i] != nullptr) drivers->detachShaderDriver(pSdbRainDrop->state[i]);
      }
    }
  }
  destroyDatabase(pSdbRainDrop);
  destroyDatabase(pSdbVsRivalTex);
  destroyDatabase(pSdbVsCourseTex);
  destroyDatabase(pSdbVsOrderTex);
  destroyDatabase(pSdbVsExplanationTex);
  destroyDatabase(pSdbShuchu);
  // These pointed into the databases destroyed above and would otherwise dangle.
  pTexVsRival = pTexVsCourse = pTexVsOrder = pTexVsExplanation = pTexShuchu = nullptr;
}

void cDemoDatabase::drawTrimLine() {
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  const _sSceneFrameBuffer* buffer = manager != nullptr ? manager->getAttachedFrameBuffer() : nullptr;
  const float w = static_cast<float>(buffer != nullptr ? buffer->getWidth() : _sSystem::ulWindowSizeX);
  const float h = static_cast<float>(buffer != nullptr ? buffer->getHeight() : _sSystem::ulWindowSizeY);
  // Uses the height from the last computeTrimLine, whereas w and h are read now. After a change of
  // size computeTrimLine has to run again, or the bars no longer fit.
  const float t = trimLineWidth;
  constexpr float kDepth = 0.9998f;
  // Start and end of each bar: with h = 768 and t = 96 they cover 0 to 96 and 672 to 768.
  const float bars[2][2] = {{0.0f, t}, {h - t, h}};
  for (const auto& bar : bars) {
    cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
    cPrimitive::setSortGroup(1);
    cPrimitive::setColor(_sSerial::_sColor8::black);
    // The corners go left, right, left, right, one edge after the other, and not around the
    // outline.
    cPrimitive::setVertex(0.0f, bar[0], kDepth);
    cPrimitive::setVertex(w, bar[0], kDepth);
    cPrimitive::setVertex(0.0f, bar[1], kDepth);
    cPrimitive::setVertex(w, bar[1], kDepth);
    cPrimitive::end(manager);
  }
}

float cDemoDatabase::getGroundHeight(long stage) {
  // An unknown stage gives 0, which is also the height of stage 0. The overload taking a name
  // returns -1 for an unknown course instead.
  return stage >= 0 && stage < kStageCount ? groundHeightTbl[stage] : 0.0f;
}

float cDemoDatabase::getGroundHeight(const char* course) {
  if (course == nullptr) return -1.0f;
  for (int32_t i = 0; i < kStageCount; ++i) {
    if (courseNameTbl[i] != nullptr && strcasecmp(courseNameTbl[i], course) == 0) return groundHeightTbl[i];
  }
  return -1.0f;
}

// Accepts the name with or without an extension, but its case must match. The result is borrowed
// and ends with the last unloadCommonResource.
_sSerial::_sTexture* cDemoDatabase::getBalloonTextureByName(const char* name) {
  if (name == nullptr || pSdbBlnTex == nullptr || pBlnTexMap == nullptr) return nullptr;
  std::string key = name;
  const size_t dot = key.rfind('.');
  if (dot != std::string::npos) key.erase(dot);
  const auto it = pBlnTexMap->find(key);
  return it != pBlnTexMap->end() ? it->second : nullptr;
}

void cDemoDatabase::createRainDropModel(_sModel* model) {
  // Without a loaded rain database the model is left untouched, so this belongs after
  // loadCommonResource.
  if (model != nullptr && pSdbRainDrop != nullptr) model->initialize(pSdbRainDrop, 0);
}

int cDemoDatabase::_stricmp(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Makes a prefix count as equal: "RAIN" against "rainy" gives 0, and an empty string equals
    // anything. Use it where that is wanted, not as a full comparison.
    if (*a == '\0' || *b == '\0') return 0;
    // toupper needs an unsigned value, while the comparison uses the signed one. Bytes from 0x80
    // up therefore sort before ASCII letters: 0xE9, if toupper leaves it unchanged, counts as -23.
    const auto ca = static_cast<signed char>(std::toupper(static_cast<unsigned char>(*a)));
    const auto cb = static_cast<signed char>(std::toupper(static_cast<unsigned char>(*b)));
    if (ca != cb) return ca > cb ? 1 : -1;
  }
}
