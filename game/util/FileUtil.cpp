/*
 * Opens plain files through the C library and builds scene databases either directly from disk or
 * from a buffer the file manager's loader filled. A null path gives null from both, and
 * whyUnread() words the failure for a message.
 */
#include "game/util/FileUtil.h"

#include <cerrno>
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "files/File.h"
#include "files/FileManager.h"

FILE* cFileUtil::fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  return std::fopen(path, mode);
}

_sSerial::_sSceneDatabase* cFileUtil::createSceneDatabaseFromFile(const char* path) {
  if (path == nullptr) return nullptr;
  if (gorlan::FileManager::_pInstance == nullptr) return _sSerial::_sSceneDatabase::createFromFile(path, 0, 0);
  gorlan::File* file = gorlan::File::create();
  if (file == nullptr) return nullptr;
  _sSerial::_sSceneDatabase* database = nullptr;
  // The database copies what it keeps of the image, so the file's buffer goes right after.
  if (file->loadAuto(path) && file->_pBuffer != nullptr) {
    database = _sSerial::_sSceneDatabase::createFromMemory(file->_pBuffer, file->getRealSize(), 0, 0);
  }
  // Reached on success and on failure alike, so the file object is not leaked.
  gorlan::File::destroy(file);
  return database;
}

std::string cFileUtil::whyUnread(const char* path, const char* holds) {
  // Cleared so that an older error is not reported; with a null path it stays 0 and the text says
  // "no name".
  errno = 0;
  FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    return std::string("it cannot be opened (") + (errno != 0 ? std::strerror(errno) : "no name") + ")";
  }
  std::fclose(file);
  return std::string("it holds no ") + holds + " the game can read";
}
