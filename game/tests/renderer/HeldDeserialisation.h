// The scene-database job of the asynchronous resources held inside its deserialisation until
// the test opens it: the job is then known to run, before it has made its database or set its
// phase. It records the database the job made and every destroy of a scene database (passed on
// to a destroy hook installed before it).
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/renderer/AsyncResource.h"

namespace renderer_test {

class HeldDeserialisation {
public:
  using Database = _sSerial::_sSceneDatabase;

  HeldDeserialisation() {
    entered = open = left = false;
    made = nullptr;
    destroyed.clear();
    previousDestroy = Database::_fpPreDestroy;
    Database::_fpPreDestroy = &onDestroy;
    cAsyncSceneDatabase::setDeserializeFunction(&deserialize);
  }
  ~HeldDeserialisation() {
    open = true;
    cAsyncSceneDatabase::setDeserializeFunction(nullptr);
    Database::_fpPreDestroy = previousDestroy;
  }
  HeldDeserialisation(const HeldDeserialisation&) = delete;
  HeldDeserialisation& operator=(const HeldDeserialisation&) = delete;

  // True once a worker is inside the deserialisation (bounded by a count of short sleeps).
  static bool waitEntered() {
    for (int i = 0; i < 100000 && !entered; ++i) usleep(200);
    return entered;
  }

  static inline std::atomic<bool> entered{false};
  static inline std::atomic<bool> open{false};
  static inline std::atomic<bool> left{false};  // the deserialisation returned; made is set
  static inline Database* made = nullptr;
  static inline std::vector<Database*> destroyed;  // by whichever thread destroys; read after it

private:
  static uint32_t deserialize(Database** out, kormelin::Serializer* serializer, unsigned char* data,
                              unsigned long size, unsigned long bank, unsigned long id) {
    entered = true;
    while (!open) usleep(200);
    const uint32_t code = Database::deserializeFromMemory(out, serializer, data, size, bank, id);
    made = *out;
    left = true;
    return code;
  }
  static void onDestroy(Database* database) {
    destroyed.push_back(database);
    if (previousDestroy != nullptr) previousDestroy(database);
  }

  static inline void (*previousDestroy)(Database*) = nullptr;
};

}  // namespace renderer_test
