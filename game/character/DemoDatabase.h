// cDemoDatabase: what every cut scene shares, as statics: the cut-scene archive (volume "DEMO"),
// the paths of the cut-scene profile "./data/DEMO/DEMO_DATA.ini" (category "Common"), the
// letterbox of the screen, the course conditions of the current cut, the shared resources
// (speech-balloon textures and font, the rain-drop model, the versus-banner textures, the
// focus-lines texture) loaded with a use count, and the stage and course lookups.
//
// The application makes it at start-up and ends it at shutdown through its module entry
// (game/character/AppModule_demo.cpp). The scene and sequence tables of the loose-file cuts
// are read at start-up too (DemoDatabase_scenes.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/math/zirn_color.h"
#include "engine/math/zirn_vector3d.h"
#include "engine/font/zirn_font_database.h"

class _sFont;
class cSettingFile;
class _sFontManager;
class _sModel;
namespace gorlan {
class VolumeXAF;
}
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cDemoDatabase {
public:
  static constexpr int32_t kPathSize = 128;
  static constexpr int32_t kStageCount = 8;
  static constexpr int32_t kRivalRows = 30;
  static constexpr uint32_t kFLAG_VIEWER = 1u << 0;
  static constexpr uint32_t kFLAG_BALLOON_OFF = 1u << 1;
  static constexpr uint32_t kFLAG_CHINESE = 1u << 2;
  static constexpr const char* s_xafVolume = "DEMO";
  static constexpr const char* kXafPath = "./data/DEMO/DEMO.xaf";
  static constexpr uint32_t kSectorSize = 2048;

  static char demoPath[kPathSize];
  static char balloonTexEfoName[kPathSize];
  static char balloonFontRfoName[kPathSize];
  static char extraModelPathName[kPathSize];
  static char voicePathName[kPathSize];
  static char bgmsePathName[kPathSize];
  static char rainDrapEfoName[kPathSize];
  static char shuchuEfoName[kPathSize];
  static char vsRivalTexEfoName[kPathSize];
  static char vsCourseTexEfoName[kPathSize];
  static char vsOrderTexEfoName[kPathSize];
  static char vsExplanationTexEfoName[kPathSize];
  static char vsRivalTexEfoNameChi[kPathSize];
  static char vsCourseTexEfoNameChi[kPathSize];
  static char vsOrderTexEfoNameChi[kPathSize];
  static char vsExplanationTexEfoNameChi[kPathSize];
  // The profile read by initialize (tests point it at their own).
  static const char* demoProfileName;
  static const char* xafPath;

  static uint32_t flags;
  static float trimLineWidth;
  static constexpr float trimLineWidthBase = 96.0f;
  static float screenAspectRatio;
  static constexpr float default2DDepth = 0.5f;
  static int32_t loadCount;

  static _sSerial::_sSceneDatabase* pSdbBlnTex;
  static std::map<std::string, _sSerial::_sTexture*>* pBlnTexMap;
  static _sFontDatabase fontDb;
  static _sFontManager* pFontMan;
  static _sFont* pFont;
  static uint16_t maxGlyphWidth;
  static _sSerial::_sColor8 balloonColor;
  static _sSerial::_sColor8 balloonColorTbl[4];
  static _sSerial::_sSceneDatabase* pSdbRainDrop;
  static _sSerial::_sSceneDatabase* pSdbVsRivalTex;
  static _sSerial::_sSceneDatabase* pSdbVsCourseTex;
  static _sSerial::_sSceneDatabase* pSdbVsOrderTex;
  static _sSerial::_sSceneDatabase* pSdbVsExplanationTex;
  static _sSerial::_sTexture* pTexVsRival;
  static _sSerial::_sTexture* pTexVsCourse;
  static _sSerial::_sTexture* pTexVsOrder;
  static _sSerial::_sTexture* pTexVsExplanation;
  static _sSerial::_sSceneDatabase* pSdbShuchu;
  static _sSerial::_sTexture* pTexShuchu;
  static int32_t rivalId;
  // The viewer's rival counter (without a game session), 0 to 29.
  static int32_t viewerRivalCounter;

  static int32_t courseIndex;
  static int32_t courseDirectionIndex;
  static int32_t courseTime;
  static int32_t courseWeather;
  static _sSerial::_sVector3d sceneLight;
  static gorlan::VolumeXAF* pXafVolume;

  static const float groundHeightTbl[kStageCount];
  static const char* const* courseNameTbl;
  static const char* vsRivalNameTbl[kRivalRows];
  static const char* vsCourseNameTbl[kRivalRows];
  static const char* const vsOrderNameTbl[kRivalRows];
  static const float vsOrderOffsetTbl[kRivalRows];

  static void initialize();
  static void terminate();
  static void loadCommonResource();
  static void unloadCommonResource();
  static void drawTrimLine();
  // The profile's "Common" values (initialize reads demoProfileName through it).
  static void loadProfile(const char* path);
  // The letterbox from the 2D scene manager's frame buffer, or the window.
  static void computeTrimLine();
  // The letterbox of a picture W x H: with a frame buffer scaled by the window's height,
  // without one by 768 lines.
  static void computeTrimLine(bool frameBuffer, float width, float height, float windowHeight);

  static float getGroundHeight(long stage);
  static float getGroundHeight(const char* course);
  static _sSerial::_sTexture* getBalloonTextureByName(const char* name);
  static void createRainDropModel(_sModel* model);
  // Compares upper-case forms as signed bytes; 0 as soon as either string ends.
  static int _stricmp(const char* a, const char* b);

  // ---- The loose-file cuts' tables ----
  // A scene: its profile section's name, folder (under demoPath), contents file and balloon file.
  struct SCENEINFO {
    char name[kPathSize];
    char dir[kPathSize];
    char content[kPathSize];
    char balloon[kPathSize];
  };
  // A sequence: its section's name and the scene-table rows it plays (owned).
  struct SEQINFO {
    char name[kPathSize];
    int32_t* pScene;
    int32_t nbScene;
  };
  static constexpr int32_t kMaxSequenceScenes = 32;
  static constexpr int32_t kNameBufSize = 256;
  static SCENEINFO* pScnInfoTbl;
  static int32_t nbScnInfo;
  static SEQINFO* pSeqInfoTbl;
  static int32_t nbSeqInfo;
  // The sequence table read by initialize (tests point it at their own).
  static const char* demoSequenceName;
  static char sceneInfoNameBuf[kNameBufSize];

  // The profile's sections other than "Common", one row each (loadProfile calls it).
  static void loadSceneTable(const cSettingFile& file);
  static void loadSequence();
  // The sequence table of a sequence file already read (loadSequence reads demoSequenceName).
  static void loadSequenceTable(const cSettingFile& file);
  // The first row of that exact name; -1 for none.
  static long getSceneInfoHandle(const char* name);
  static long getSequenceInfoHandle(const char* name);
  static void unloadProfile();
  static void unloadSequence();
  // demoPath/folder/file of a scene's contents or balloon file in sceneInfoNameBuf; null for a
  // row outside the table or a path longer than 255 characters (it names no file).
  static const char* createSceneContentsFileName(long scene);
  static const char* createSceneBalloonFileName(long scene);
};
