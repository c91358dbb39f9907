// seqShaderModelTest's offline checks: the car table's file lists, lacking textures, scene
// databases that fail to load or complete and mixed vertex formats; the shaders each course
// variant uses; and the render node self-test. Their text goes through cResourceChecker's sink.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "game/devtools/RendererDebugger.h"
#include "game/devviewers/ResourceChecker.h"
#include "game/devviewers/SeqShaderModelTest.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/FileUtil.h"

namespace {

using out = cResourceChecker;

constexpr uint16_t kNoNameParts = 0xFC00;  // ids from here on have no name text
// Together with kNoNameParts this splits the part ids into three ranges for
// initializeResourceList(): 0x0005 gives a _FL file and perhaps a _FR one, 0x4000 gives one file
// without a suffix, and 0xFC00 is passed over.
constexpr uint16_t kSideParts = 0x4000;    // ids below carry a left and maybe a right file
constexpr uint32_t kRightHandFlag = 0x100u;  // bit 0 of the record's sixth byte

// Null stands both for a table that does not exist and for an id without a record, so a non-null
// result also tells the caller that cCarDB::_pInstance is set.
const cCarData* carOf(uint16_t id) {
  const cCarDB* cars = cCarDB::_pInstance;
  return cars != nullptr ? cars->getCarByID(id) : nullptr;
}

// Every car id of the table in order: maker m x 256 + i.
template <class Visit>
void forEachCar(Visit&& visit) {
  const cCarDB* cars = cCarDB::_pInstance;
  if (cars == nullptr) return;
  for (int32_t m = 0; m < cars->getMakerCount(); ++m) {
    for (int32_t i = 0; i < cars->getModelCount(m); ++i) {
      // Maker 2, model 5 gives 2 * 256 + 5 = 517. An id stays unique as long as a maker has at
      // most 256 models; a 257th would take the next maker's first id.
      const auto id = static_cast<uint16_t>(m * 256 + i);
      const cCarData* car = cars->getCarByID(id);
      // An id the table lacks is passed over.
      if (car == nullptr || car->pszCode == nullptr) continue;
      // The name table may be shorter than the maker count or hold a null, and the visitors print
      // the name with %s, so an empty string stands in for it.
      const char* maker = static_cast<size_t>(m) < cars->makerNames.size() && cars->makerNames[m] != nullptr
                              ? cars->makerNames[m].get()
                              : "";
      // The visitors print pszCode without a test of their own because the check above has already
      // dropped cars without one.
      visit(id, car, maker);
    }
  }
}

// The loaded storage of a list (blocking).
struct Loaded {
  // The storage is set up with the list's address. Members are destroyed in reverse order, so the
  // list, declared first, outlives the storage.
  cResourceList list;
  cResourceStorage storage;
  void load() {
    storage.initialize(&list);
    storage.load(true);
  }
};

bool isSceneFile(const char* name) { return name != nullptr && std::strstr(name, ".zfo") != nullptr; }

}  // namespace

namespace {

// Per car: its header line, its files with colours loaded, and every scene file entry with the
// storage's database of that name (null when it did not load).
template <class Visit>
void forEachSceneFile(const seqShaderModelTest& test, Visit&& visit) {
  forEachCar([&](uint16_t id, const cCarData* car, const char* maker) {
    out::output("%s (%s)\n", car->pszCode.get(), maker);
    // The storage is local to one car's callback, so a visitor has to finish with the database
    // during its call and not keep the pointer.
    Loaded all;
    test.initializeResourceList(&all.list, id, true);
    all.load();
    for (unsigned long i = 0; i < all.list.getResourceNumber(); ++i) {
      const char* name = all.list.getResourceName(i);
      if (isSceneFile(name)) visit(name, all.storage.getSceneDatabase(name));
    }
  });
}

}  // namespace

// The list is emptied first, so a car id without a record leaves an empty list and not the files
// of the car before.
void seqShaderModelTest::initializeResourceList(cResourceList* list, unsigned short carId, bool withColors) const {
  if (list == nullptr) return;
  list->initialize();
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = carOf(carId);
  if (car == nullptr || car->pszCode == nullptr) return;
  const char* base = cars->getRoot();
  const char* code = car->pszCode.get();
  char path[512];
  std::snprintf(path, sizeof path, "%s/%s/texture.zfo", base, code);
  list->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
  for (const auto& part : car->parts) {
    if (part == nullptr) continue;
    const uint16_t id = part->getPartID();
    if (id >= kNoNameParts) continue;
    if (id < kSideParts) {
      std::snprintf(path, sizeof path, "%s/%s/%s%s.zfo", base, code, part->szName, "_FL");
      list->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
      // A part named "DOOR" with the flag set gives DOOR_FL.zfo and then DOOR_FR.zfo; without the
      // flag the left file stands alone.
      if ((part->ulAttribute & kRightHandFlag) != 0) {
        std::snprintf(path, sizeof path, "%s/%s/%s%s.zfo", base, code, part->szName, "_FR");
        list->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
      }
    } else {
      std::snprintf(path, sizeof path, "%s/%s/%s.zfo", base, code, part->szName);
      list->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
    }
  }
  if (!withColors) return;
  // The colour files lie in a COLOR directory under the root, not in the car's own, and carry the
  // code in lower case: "AB1" with two colours gives COLOR/ab1_C00.zfo and COLOR/ab1_C01.zfo. The
  // range test below leaves digits and other bytes as they are, whatever the locale.
  std::string lower(code);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (int32_t j = 0; j < car->nColorCount; ++j) {
    std::snprintf(path, sizeof path, "%s/COLOR/%s_C%02d.zfo", base, lower.c_str(), static_cast<int>(j));
    list->addFile(path, cResourceList::kTYPE_SCENE_DATA_BASE);
  }
}

void seqShaderModelTest::dumpWrongStates() {
  out::output("seqShaderModelTest::dumpWrongStates()\n");
  forEachCar([this](uint16_t id, const cCarData* car, const char* maker) {
    // Two storages, because the colour databases are checked by themselves and the main ones with
    // the colour storage as second argument. Both have to be loaded before that second check.
    Loaded colours, main;
    cResourceChecker::initializeColorResourceList(&colours.list, id);
    initializeResourceList(&main.list, id, false);
    colours.load();
    main.load();
    out::output("%s (%s) color\n", car->pszCode.get(), maker);
    cResourceChecker::dumpWrongCarResourceStates(&colours.storage, nullptr);
    out::output("%s (%s) main\n", car->pszCode.get(), maker);
    cResourceChecker::dumpWrongCarResourceStates(&main.storage, &colours.storage);
  });
}

// The outcome of initialize() is not looked at here and no result line is written for it;
// dumpUnableToCompeleteSDB() makes the same call and reports what stays incomplete.
void seqShaderModelTest::dumpWrongTextureName() {
  forEachSceneFile(*this, [](const char*, _sSerial::_sSceneDatabase* db) {
    if (db != nullptr && !db->isDependencyComplete()) db->initialize();
  });
}

void seqShaderModelTest::dumpUnableToCompeleteSDB() {
  out::output("seqShaderModelTest::dumpUnableToCompeleteSDB()\n");
  forEachSceneFile(*this, [](const char* name, _sSerial::_sSceneDatabase* db) {
    if (db == nullptr) {
      out::output("\tfailed to load %s\n", name);
      return;
    }
    if (db->isDependencyComplete()) return;
    // The car's whole list has been through load() by now. A database is reported if it is still
    // incomplete after this call.
    db->initialize();
    if (!db->isDependencyComplete()) out::output("\tfailed to complete %s\n", name);
  });
}

// A state name is listed when the shapes drawn with it, taken over the car's databases, use more
// than one vertex format. With formats 3 and 7 in one database and 3 in another, distinct is {3,
// 7} and the two lines show 7 and 3.
void seqShaderModelTest::dumpWrongVertexDesc() {
  out::output("seqShaderModelTest::dumpWrongVertexDesc()\n");
  forEachCar([this](uint16_t id, const cCarData* car, const char* maker) {
    out::output("%s (%s)\n", car->pszCode.get(), maker);
    Loaded all;
    initializeResourceList(&all.list, id, true);
    all.load();
    // 1. Per state name (ordered as text, byte by byte) the databases holding it.
    std::map<std::string, std::vector<const _sSerial::_sSceneDatabase*>> byName;
    for (unsigned long d = 0; d < all.storage.getSceneDatabaseNumber(); ++d) {
      const _sSerial::_sSceneDatabase* db = all.storage.getSceneDatabaseByIndex(d);
      if (db == nullptr) continue;
      for (int32_t s = 0; s < db->getStateNumber(); ++s) {
        const _sSerial::_sState* state = db->getState(s);
        if (state != nullptr && state->getName() != nullptr) byName[state->getName()].push_back(db);
      }
    }
    for (const auto& [name, dbs] : byName) {
      // 2. The distinct vertex formats of the shapes drawn with that state; per database the
      // last such shape's format.
      std::vector<unsigned long> distinct;
      // Runs parallel to dbs. An entry stays 0 when no shape of that database uses the state, and
      // the listing then prints this 0.
      std::vector<unsigned long> last(dbs.size(), 0);
      for (size_t k = 0; k < dbs.size(); ++k) {
        const _sSerial::_sSceneDatabase* db = dbs[k];
        const _sSerial::_sState* state = db->getStateByName(name.c_str());
        for (int32_t h = 0; h < db->getShapeHeaderNumber(); ++h) {
          const _sSerial::_sShapeHeader* header = db->getShapeHeader(h);
          if (header == nullptr) continue;
          for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
            const _sSerial::_sShape* shape = header->getShape(static_cast<unsigned long>(i));
            // States are compared by address, so a shape counts when it points to the very state
            // found in this database, not to another of the same name. Without a display list and
            // geometry there is no format to read.
            if (shape == nullptr || shape->state != state || shape->displayList == nullptr ||
                shape->displayList->geometry == nullptr) {
              continue;
            }
            const unsigned long desc = shape->displayList->geometry->vertexDesc;
            last[k] = desc;
            bool seen = false;
            for (unsigned long v : distinct) seen = seen || v == desc;
            if (!seen) distinct.push_back(desc);
          }
        }
      }
      // 3.
      if (distinct.size() <= 1) continue;
      out::output("%s\n", name.c_str());
      for (size_t k = 0; k < dbs.size(); ++k) {
        const _sSerial::_sState* state = dbs[k]->getStateByName(name.c_str());
        const char* shader = state != nullptr && state->shaderName.getText() != nullptr ? state->shaderName.getText() : "";
        out::output("\t%s (%s, %d)\n", dbs[k]->getName(), shader, static_cast<int>(last[k]));
      }
    }
  });
}

// Adds one per state to uses and leaves the earlier counts in place, so a caller passing the same
// vector for many files gets a running total. An empty path or a file that yields no database
// changes nothing.
void seqShaderModelTest::enumUsedShader(const char* file, std::vector<sShaderUsability>& uses) const {
  if (file == nullptr || file[0] == '\0') return;
  _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(file);
  if (db == nullptr) return;
  for (int32_t s = 0; s < db->getStateNumber(); ++s) {
    const _sSerial::_sState* state = db->getState(s);
    const char* shader = state != nullptr ? state->shaderName.getText() : nullptr;
    // States without a shader name are counted under the empty name, so what a file adds equals
    // its number of states.
    if (shader == nullptr) shader = "";
    bool counted = false;
    for (sShaderUsability& u : uses) {
      if (u.strShaderName == shader) {
        ++u.slUseCount;
        counted = true;
        break;
      }
    }
    if (!counted) uses.push_back({shader, 1});
  }
  db->destroy();
}

void seqShaderModelTest::dumpUsedShader() const {
  static const char* const kKeys[] = {"DetailedSkyModelData", "GalleryModel", "LowestModelData",
                                      "MirroredModelData",    "MirroredSkyModelData", "ModelData",
                                      "MountainModelData",    "SpecularModelData",    "SpecularSkyModelData",
                                      "TreeModelData"};
  const cCourseDB* courses = cCourseDB::_pInstance;
  if (courses == nullptr) return;
  // running grows over the courses and variants without a reset, and previous is its value before
  // the current variant. The difference is the variant's own use: 8 now and 5 before prints 3.
  std::vector<sShaderUsability> running, previous;
  iRendererDebugger* d = cRenderer::getDebugger();
  for (int32_t c = 0; c < courses->getCourseCount(); ++c) {
    const cCourseData* course = courses->getCourse(c);
    if (course == nullptr) continue;
    for (int32_t v = 0; v < cCourseData::kEnvironmentMax; ++v) {
      for (const char* key : kKeys) {
        for (int32_t k = 0; k < cCourseData::kEnvironmentFiles; ++k) {
          // The key table and the second index of szEnvironment go together, so the position of a
          // matching key also finds its file.
          if (std::strcmp(cCourseData::kEnvironmentKey[k], key) == 0) enumUsedShader(course->szEnvironment[v][k], running);
        }
      }
      // The listing needs the debugger's text box; without it nothing is written.
      if (d != nullptr) {
        // Two bits of v choose the words: bit 1 the time, bit 0 the weather, so v = 2 gives 夜 and
        // 晴.
        const char* time = (v & 2) != 0 ? "夜" : "昼";
        const char* weather = (v & 1) != 0 ? "雨" : "晴";
        d->printf(_sSerial::_sColor8::white, "コース(%s, %s, %s)で使用しているシェーダ一覧", course->szName, time, weather);
        out::output("コース(%s, %s, %s)で使用しているシェーダ一覧\n", course->szName, time, weather);
        for (const sShaderUsability& u : running) {
          int32_t n = u.slUseCount;
          for (const sShaderUsability& p : previous) {
            if (p.strShaderName == u.strShaderName) n -= p.slUseCount;
          }
          if (n == 0) continue;
          d->printf(_sSerial::_sColor8::cyan, "%s (%d)", u.strShaderName.c_str(), static_cast<int>(n));
          out::output("%s (%d)\n", u.strShaderName.c_str(), static_cast<int>(n));
        }
      }
      // This has to follow the listing; copied any earlier, it would make the differences 0.
      previous = running;
    }
  }
}

void seqShaderModelTest::testNode() const {
  // The walk prints nothing. It follows getNext() from the root until null, so it returns only if
  // the chain comes to an end.
  auto walk = [](const iRenderNode* root) {
    for (const iRenderNode* n = root; n != nullptr; n = n->getNext()) {
    }
  };
  const char* names[] = {"A", "B", "C", "D"};
  iRenderNode* nodes[4];
  for (int i = 0; i < 4; ++i) {
    nodes[i] = new cRenderNode;
    nodes[i]->setName(names[i]);
    // After the loop A holds B, B holds C and C holds D.
    if (i > 0) nodes[i - 1]->addChild(nodes[i]);
  }
  iRenderNode* a = nodes[0];
  a->dump(false, 1);
  walk(a);
  // "C" (with "D") off "B", on its own, then back as the last child of "A".
  iRenderNode* c = nodes[1]->removeChild(0);
  // While C is off, A holds just B. Once it is added again A holds B and then C, with D still
  // under C.
  if (c != nullptr) {
    c->dump(false, 1);
    walk(c);
    a->dump(false, 1);
    walk(a);
    a->addChild(c);
  }
  a->dump(false, 1);
  walk(a);
  // The first child of "A" ("B") off and back at the end.
  if (iRenderNode* b = a->removeChild(0)) {
    a->dump(false, 1);
    walk(a);
    a->addChild(b);
  }
  a->dump(false, 1);
  walk(a);
  // Only the root is deleted here; the branches taken off above were added back under it first.
  delete a;
}
