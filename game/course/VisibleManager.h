// cVisibleManager: precomputed visibility of one list of geometries along one course path. The
// path is sampled every few points; per sample point the manager keeps the ids of the
// geometries that can be seen from near it, nearest first. At load time it reads the table
// from its file (".tbl" for objects, ".wall.tbl" for the wall tables) or builds it anew with
// occlusion queries over the loading polls and writes the file for the next start. At draw
// time a client finds the sample point of the camera with searchPointNew and draws only the
// geometries listed there.
//
// Table file, little-endian, field by field: u32 version word; u32 N; N points of three f32;
// u32 M; M lists of (u32 point index, u32 K, K u16 ids). The version word is
// 243 + ((step - 4) mod 256) × 65536.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/course/OcclusionRender.h"
#include "game/course/SceneDatabasePtr.h"

class cPathUtil;
class cPathWall;
namespace _sSerial {
class _sSceneDatabase;
}

class cVisibleManager {
public:
  struct sArgs {
    std::string strFileName;       // stem of the table path, and the first file whose age counts
    std::string strCheckFileName;  // a second file whose age counts; empty: none
    std::string strSuffix;
    cPathUtil* pPath = nullptr;
    std::vector<cPathUtil*> vpSidePath;
    _sSerial::_sSceneDatabase* pDatabase0 = nullptr;
    _sSerial::_sSceneDatabase* pDatabase1 = nullptr;
    bool bRebuild = false;

    sArgs() = default;
    // Base name and suffix are required; a null check name is empty; the side paths are
    // copied when given.
    sArgs(const char* fileName, const char* checkFileName, const char* suffix, cPathUtil* path,
          const std::vector<cPathUtil*>* sidePaths, _sSerial::_sSceneDatabase* database0,
          _sSerial::_sSceneDatabase* database1, bool rebuild);
  };

  using tSortedIndex = std::map<uint32_t, std::vector<uint16_t>>;

  static constexpr uint32_t kBASE_VERSION = 243;
  static constexpr uint32_t kPOINTS_PER_UPDATE = 16;
  // The views measured from each sample point: ahead and back from either side, and both sides.
  static constexpr uint32_t kVIEWS_PER_POINT = 6;
  // The groups of a poll's points whose batches of queries are in flight together.
  static constexpr size_t kQUERY_GROUPS = 2;
  // A table older than its sources by more than this many seconds is built again.
  static constexpr int64_t kAGE_SLACK_SECONDS = 180;
  // Ids are 16-bit: a list of this many geometries or more cannot be tabled.
  static constexpr size_t kMAX_GEOMETRIES = 65536;

  cOcclusionRender occlusionRender;
  cSceneDatabasePtr occluderDatabase[2];
  std::string strTablePath;
  std::vector<_sSerial::_sVector3d> vPoint;
  uint32_t ulCreatedNum = 0;
  tSortedIndex mapSortedIndex;
  std::map<uint32_t, std::set<uint16_t>> mapVisible;
  cPathWall* pPathWall = nullptr;
  uint32_t ulVersion = kBASE_VERSION;

  // The build queue: managers whose table is being built, in the order they were queued.
  static std::vector<cVisibleManager*> createReq;
  // Every build reads each query's result before it draws the next, instead of a batch of views
  // read at once: slow, kept as the plain reference the batched build must match.
  static bool sbSerialQueries;

  cVisibleManager() = default;
  cVisibleManager(const cVisibleManager&) = delete;
  cVisibleManager& operator=(const cVisibleManager&) = delete;
  virtual ~cVisibleManager();

  // Loads the table or queues a build; afterwards the manager is complete, queued or empty.
  void initialize(const sArgs& args, const std::vector<cOcclusionRender::Geometry>& geometries,
                  const char* extension, uint32_t step, float near, float far, bool allFillTypes, bool rebuild);
  // Reads a table file: false (points and lists as they were) when it cannot be opened, has
  // another version word, or is short of what its counts announce.
  bool loadFile(const char* path, uint32_t version);
  // The sample point whose segment holds the position.
  uint32_t searchPointNew(const _sSerial::_sVector3d& position) const;
  // One build step: true when there is nothing (more) to do.
  bool updated();
  // Samples the path, prepares the occluders and queues the manager.
  void create(const std::vector<cOcclusionRender::Geometry>& geometries, cPathUtil* path,
              const std::vector<cPathUtil*>& sidePaths, _sSerial::_sSceneDatabase* database0,
              _sSerial::_sSceneDatabase* database1, uint32_t step, float near, float far, bool allFillTypes);
  // Measures the next sample points, at most 16.
  void creating(uint32_t& progress);
  // The list of point i, nearest first by weighted horizontal distance.
  void createSortedIndexArray(const std::vector<cOcclusionRender::Geometry>& geometries, uint32_t i);

  // The version word of a sampling step.
  static uint32_t versionOf(uint32_t step) { return kBASE_VERSION + ((step - 4u) & 0xFFu) * 65536u; }
  // The one decoder of the table format: false, outputs untouched, for a short or lying image.
  static bool decodeTable(const uint8_t* data, size_t size, uint32_t version, std::vector<_sSerial::_sVector3d>* points,
                          tSortedIndex* lists);
  static std::vector<uint8_t> encodeTable(uint32_t version, const std::vector<_sSerial::_sVector3d>& points,
                                          const tSortedIndex& lists);
  // The load-or-build decision of initialize (strTablePath and ulVersion set): true when the
  // table must be built; otherwise a usable table has been loaded (or, without the base
  // file, the manager stays empty).
  bool tableNeedsBuild(const sArgs& args, bool rebuild);
  // The sample points: path points 1, 1 + step, … before the last point.
  static std::vector<_sSerial::_sVector3d> samplePath(const cPathUtil* path, uint32_t step);
  // Every point's set gains the next point's ids; the last point's gains the first's.
  void widenVisibleSets();
  // Writes the table; false when the file cannot be written.
  bool writeFile() const;

private:
  void _dequeue();
};
