// cArcade: the cabinet platform as the game runs it: the platform manager's start and
// per-frame step, the test-mode marker at the end, the delivered release version and the
// main board's id.
#pragma once

#include <cstdint>

// The delivered release version: its text (" 1.005" for 1005; empty when no version file was
// read) and number (-1 when none).
extern char g_strDeliverVersion[128];
extern int32_t g_nDeliverVersion;

class cArcade {
public:
  static constexpr uint32_t kBoardIdSize = 16;
  // Below the cabinet setting deliverRoot.
  static const char kVersionFile[];

  cArcade();
  virtual ~cArcade();
  cArcade(const cArcade&) = delete;
  cArcade& operator=(const cArcade&) = delete;

  void initialize();
  void execute();
  void terminate();

  static const char* getReleaseVersion() { return g_strDeliverVersion; }
  static int32_t getReleaseVersionValue() { return g_nDeliverVersion; }
  const char* getBoardId() const { return m_strBoardId; }

  // Reads the release-version file at path into the two globals.
  static void readReleaseVersion(const char* path);

private:
  char m_strBoardId[kBoardIdSize];
};
