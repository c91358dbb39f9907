/*
 * Fills and empties the shared effect set in stages. initialize queues the files in one storage
 * and either finishes inside the call or leaves update to step it; both routes end in onLoaded,
 * which copies out the database pointers, attaches shader drivers and builds the rectangle tables.
 * destroy undoes whichever stage was reached. The storage pointer and the ready flag together tell
 * the stage, so initialize, update and destroy test them before acting.
 */
#include "game/effect/EffectResource.h"

#include "engine/database/common/zirn_Scene_database.h"
#include "game/effect/UVTable.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"

namespace {

iResource* newEffectResource() { return new cEffectResource(); }

// The resource factory makes the race effects' set through this creator.
const bool kCreatorInstalled = (cResourceFactory::setEffectResourceCreator(&newEffectResource), true);

struct sRow {
  uint32_t table;
  float u0, v0, u1, v1;
};

// The rows of the three tables, in texels of texture 0 of their databases.
constexpr sRow kRows[] = {
    {cEffectResource::UV_TABLE_WAYSIDE, 0, 0, 32, 32},
    {cEffectResource::UV_TABLE_WAYSIDE, 0, 32, 32, 64},
    {cEffectResource::UV_TABLE_WAYSIDE, 0, 64, 32, 96},
    {cEffectResource::UV_TABLE_WAYSIDE, 0, 96, 32, 128},
    {cEffectResource::UV_TABLE_WAYSIDE, 0, 128, 32, 160},
    {cEffectResource::UV_TABLE_PARTICLE, 0, 128, 128, 256},
    {cEffectResource::UV_TABLE_PARTICLE, 128, 128, 256, 256},
    {cEffectResource::UV_TABLE_PARTICLE, 256, 128, 384, 256},
    {cEffectResource::UV_TABLE_PARTICLE, 384, 128, 512, 256},
    {cEffectResource::UV_TABLE_PARTICLE, 256, 0, 384, 128},
    {cEffectResource::UV_TABLE_PARTICLE, 384, 0, 512, 128},
    {cEffectResource::UV_TABLE_PARTICLE, 128, 0, 192, 64},
    {cEffectResource::UV_TABLE_PARTICLE, 192, 0, 256, 64},
    {cEffectResource::UV_TABLE_PARTICLE, 128, 64, 192, 128},
    {cEffectResource::UV_TABLE_PARTICLE, 192, 64, 256, 128},
    {cEffectResource::UV_TABLE_PARTICLE, 0, 0, 32, 16},
    {cEffectResource::UV_TABLE_GLARE, 0, 0, 255, 255},
    {cEffectResource::UV_TABLE_GLARE, 0, 256, 255, 511},
    {cEffectResource::UV_TABLE_GLARE, 256, 0, 511, 255},
    {cEffectResource::UV_TABLE_GLARE, 256, 256, 511, 511},
};

// The database each table is measured on.
constexpr cEffectResource::SCENE_DB_ID kTableDatabase[cEffectResource::UV_TABLE_MAX] = {
    cEffectResource::SCENE_DB_WAYSIDE, cEffectResource::SCENE_DB_PARTICLE, cEffectResource::SCENE_DB_LIGHT_GLARE};

// Null without a renderer; attaching or detaching is then skipped.
cShaderDriverManager* drivers() {
  const cRenderer* renderer = cRenderer::getInstance();
  return renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
}

}  // namespace

// The position in this list is the index later given to getSceneDatabaseByIndex, so moving a file
// without its SCENE_DB_ID gives that id another database.
const char* const cEffectResource::s_aszSceneDatabaseFile[SCENE_DB_MAX] = {
    "./data/EFFECT/Particle.zfo",   "./data/EFFECT/Wayside.zfo", "./data/DEMO/char_rain_drop_m.zfo",
    "./data/EFFECT/LightGlare.zfo", "./data/EFFECT/crow.zfo",    "./data/EFFECT/kite.zfo",
};

cEffectResource::cEffectResource()
    : iResource(cResourceFactory::kRESOURCE_TYPE_EFFECT), pStorage(nullptr), apSceneDB{}, apUVTable{} {}

// A virtual call in a destructor reaches this class's own destroy, which releases nothing twice if
// it already ran.
cEffectResource::~cEffectResource() { destroy(); }

void cEffectResource::initialize(bool wait) {
  if (isReady() || pStorage != nullptr) return;
  iResource::initialize(wait);
  cResourceList list;
  for (const char* file : s_aszSceneDatabaseFile) list.addFile(file, cResourceList::kTYPE_SCENE_DATA_BASE);
  pStorage = new cResourceStorage;
  pStorage->initialize(&list);
  pStorage->load(wait);
  // Without this a waiting caller would not find the set ready until the next update.
  if (wait) onLoaded();
}

void cEffectResource::update() {
  if (isReady() || pStorage == nullptr) return;
  pStorage->updateLoadingState(kLoadBudgetMs);
  if (pStorage->isCompletedLoad()) onLoaded();
}

void cEffectResource::onLoaded() {
  // Ready means that loading has ended, even with some databases null; update does nothing from
  // here on.
  setReady(true);
  for (uint32_t i = 0; i < SCENE_DB_MAX; ++i) {
    apSceneDB[i] = pStorage != nullptr ? pStorage->getSceneDatabaseByIndex(i) : nullptr;
  }
  if (cShaderDriverManager* d = drivers()) {
    for (SCENE_DB_ID id : {SCENE_DB_CROW, SCENE_DB_KITE}) {
      if (apSceneDB[id] != nullptr) d->attachShaderDriver(apSceneDB[id], nullptr);
    }
  }
  for (uint32_t t = 0; t < UV_TABLE_MAX; ++t) {
    delete apUVTable[t];
    apUVTable[t] = new cUVTable;
    const _sSerial::_sSceneDatabase* db = apSceneDB[kTableDatabase[t]];
    apUVTable[t]->initialize(db != nullptr && db->getTextureNumber() > 0 ? db->getTexture(0) : nullptr);
  }
  uint32_t row[UV_TABLE_MAX] = {};
  // Each table counts its own rows, so the order within kRows sets the row numbers: the sixth
  // entry is the first particle one and becomes row 0 of that table, (0, 128) to (128, 256). An
  // inserted entry shifts the later rows of its table.
  for (const sRow& r : kRows) apUVTable[r.table]->addUV(row[r.table]++, cUVTable::sUV{r.u0, r.v0, r.u1, r.v1});
}

void cEffectResource::destroy() {
  // Drivers are attached in onLoaded, so a load broken off halfway has none to detach. This comes
  // before the storage goes, while the database pointers are still held.
  if (isReady()) {
    if (cShaderDriverManager* d = drivers()) {
      for (SCENE_DB_ID id : {SCENE_DB_KITE, SCENE_DB_CROW}) {
        if (apSceneDB[id] != nullptr) d->detachShaderDriver(apSceneDB[id]);
      }
    }
  }
  if (pStorage != nullptr) {
    pStorage->destroy();
    delete pStorage;
    pStorage = nullptr;
  }
  // Borrowed from the storage, so only cleared; the tables below are owned and deleted.
  for (_sSerial::_sSceneDatabase*& db : apSceneDB) db = nullptr;
  for (cUVTable*& table : apUVTable) {
    delete table;
    table = nullptr;
  }
  setReady(false);
}
