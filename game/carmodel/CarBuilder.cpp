/*
 * Turns a car specification into a flat list of parts, then into a tree of render nodes and the
 * drawable objects placed by those nodes. initialize has to run first, since it fills the
 * specification copy, the directory, the options and the parts list that the later steps read.
 * createTree then builds the nodes, createPartsObj finds them by name and hangs light anchors
 * under the lamp nodes, and createLightObj looks for those anchors to place the cones. addResource
 * uses none of this state and lists the files for a given car and parts list.
 */
#include "game/carmodel/CarBuilder.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <set>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarTireModel.h"
#include "game/carmodel/seam/CarPartsSeam.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/SettingFile.h"

const char cCarBuilder::s_szParamId[] = "id";
const char cCarBuilder::s_szParamParentId[] = "parentId";
const char cCarBuilder::s_szParamChildId[] = "childId";
const char cCarBuilder::s_szParamUserParam[] = "userParam";
const char cCarBuilder::s_szParamFlag[] = "flag";
const char cCarBuilder::s_szParamColor[] = "color";
const char cCarBuilder::s_szParamThickness[] = "thickness";
const char cCarBuilder::s_szNodeLightEffect[] = "funcLightEffect";
const char cCarBuilder::s_szNodeLightCone[] = "funcLightCone";
const char cCarBuilder::s_szNodeTailEffect[] = "funcTailEffect";
const char cCarBuilder::s_szNumPlateLight[] = "/NUMBER_PLATE/LicensePlateLight.zfo";

namespace {

// The second piece of a bone name has to equal one of these, as "HeadL" does in "Locator_HeadL_L".
constexpr const char* kLocatorKinds[] = {"Muffler", "RetracL", "License", "MOT", "Driver",
                                         "Navi",    "HeadL",   "FogL",    "TailL"};
// createTree joins this, a '?' and a part name into a node name. createPartsObj and createLightObj
// split at the '?' to recognise the node, so the three have to agree.
constexpr const char kFuncPrefix[] = "__func__";
constexpr const char kOpener[] = "<opener>";
constexpr const char kOpened[] = "<opened>";
constexpr const char kCloser[] = "<closer>";
// Ids below this have both top bits clear, so isObjectParts rejects them, and addResource lists
// one file per tyre body suffix for them.
constexpr uint16_t kWheelPartsEnd = 0x4000;
constexpr uint16_t kOptionalModelPart = 0x8400;
constexpr uint8_t kCaliperCategory = 0x94;
constexpr uint32_t kFillTransparent = 2;
constexpr float kDegree = 0.017453292f;
// Reading a settings file waits this many steps at most after its read.
constexpr int kSettingsSteps = 1000;

const cCarDB* carDB() { return tSingletonSupport<cCarDB>::_pInstance; }

// Bits 8 to 15 of an id: 0x8412 gives 0x84. Higher bits are dropped.
uint8_t category(uint32_t id) { return static_cast<uint8_t>((id >> 8) & 0xFFu); }

// True for 0xFE00 to 0xFFFF. walkParts then reads the part's tail as a member list instead of
// passing the part on.
bool isGroup(const cCarParts& parts) { return (parts.getPartID() & 0xFE00u) == 0xFE00u; }

// Walks a parts list with its groups expanded in place of the group, last group met first
// (a stack of lists). Each list ends at 0xFF00 or at its capacity; a group is expanded once
// per walk, so a group naming itself (directly or through another) does not loop.
template <class F>
void walkParts(uint16_t carId, const uint16_t* start, size_t capacity, F&& f) {
  const cCarDB* db = carDB();
  if (db == nullptr || start == nullptr) return;
  struct Run {
    const uint16_t* ids;
    size_t capacity;
  };
  std::vector<Run> stack{{start, capacity}};
  std::set<uint16_t> expanded;
  while (!stack.empty()) {
    // Copied before pop_back, which would leave a reference to the top entry dangling.
    const Run run = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < run.capacity && run.ids[i] != cCarBuilder::kPartsEnd; ++i) {
      const uint16_t id = run.ids[i];
      // An id ending in 0xFF names no single part and is skipped, such as 0x84FF; from 0xFC00 up
      // such ids are still looked up.
      if ((id & 0xFFu) == 0xFFu && id < 0xFC00u) continue;
      const cCarParts* parts = db->getPartsByID(carId, id);
      if (parts == nullptr) continue;
      if (isGroup(*parts)) {
        // Members come after the rest of the current list: A, G1, B, G2 yields A, B, the members
        // of G2, then those of G1.
        if (expanded.insert(parts->getPartID()).second) stack.push_back({parts->tail.aMembers, cCarBuilder::kSetCapacity});
        continue;
      }
      f(parts);
    }
  }
}

// The car's directory name in the car database; null when the car is unknown.
const char* carDirectoryName(const cCarDB* db, uint16_t carId) {
  const cCarData* car = db != nullptr ? db->getCarByID(carId) : nullptr;
  return car != nullptr ? car->pszCode.get() : nullptr;
}

// Formats twice: the first call only measures, the second writes. The argument list needs a copy
// because the first call uses it up. The buffer is one byte longer for the terminator, which the
// last resize cuts off. A failed or empty result gives an empty string.
__attribute__((format(printf, 1, 2))) std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

uint32_t param(const iRenderNode* node, const char* name, uint32_t fallback) {
  const uint32_t* value = node->getUserParam(name);
  return value != nullptr ? *value : fallback;
}

// The first node of the pre-order chain from root that passes test.
template <class F>
iRenderNode* findPreOrder(iRenderNode* root, F&& test) {
  for (iRenderNode* node = root; node != nullptr; node = node->getNext()) {
    if (test(node)) return node;
  }
  return nullptr;
}

// A node counts as its own ancestor, so the loop checks in createTree also refuse to hang a node
// under itself.
bool isAncestor(const iRenderNode* maybe, const iRenderNode* node) {
  for (const iRenderNode* n = node; n != nullptr; n = n->getParent()) {
    if (n == maybe) return true;
  }
  return false;
}

// The first entry of the run whose key is exactly key; null when none.
const char* findValue(const SETTING_ENTRY* category, const char* key) {
  // The entry at end is not part of the run. With duplicate keys the first one wins.
  for (const settingKeyData* e = category->first; e != category->end; ++e) {
    if (std::strcmp(e->key, key) == 0) return e->value;
  }
  return nullptr;
}

uint32_t unsignedValue(const SETTING_ENTRY* category, const char* key, uint32_t fallback) {
  const char* text = findValue(category, key);
  if (text == nullptr) return fallback;
  // Base 0 follows the prefix: "0x10" reads as 16 and "010" as 8. Text without a number gives 0,
  // not the fallback, which is for a missing key only.
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
}

}  // namespace

cCarBuilder::cCarBuilder() = default;

cCarBuilder::~cCarBuilder() { destroy(); }

// Decides which parts get a body node and object of their own. Ids from 0xF800 to 0xFFFF are out,
// as are those below 0x4000 and the caliper category, so 0x8412 passes and 0x9401 does not. The
// optional part 0x8400 counts only when it has a name, because the name is what its model path is
// made of.
bool cCarBuilder::isObjectParts(const cCarParts& parts) {
  const uint16_t id = parts.getPartID();
  if ((id & 0xF800u) == 0xF800u) return false;
  if (id == kOptionalModelPart) return parts.szName[0] != '\0';
  if ((id & 0xC000u) == 0) return false;
  return category(id) != kCaliperCategory;
}

// Starts from a cleared state, so null options also drop those of an earlier call. The
// specification and options are copied, and the caller's objects need not outlive this call.
void cCarBuilder::initialize(const cCarSpec& spec, unsigned long shadowMapIndex, const tShaderOptions* options) {
  destroy();
  pSpec = std::make_unique<cCarSpec>(spec);
  ulShadowMapIndex = shadowMapIndex;
  if (options != nullptr) pOptions = std::make_unique<tShaderOptions>(*options);
  const cCarDB* db = carDB();
  // A car the database does not know has no directory: none of its files is found.
  const char* name = carDirectoryName(db, spec.nCarID);
  if (name != nullptr) strCarDirectory = format("%s/%s", db->getRoot(), name);
  serializeParts(spec);
}

void cCarBuilder::serializeParts(const cCarSpec& spec) {
  cCarPartsChangeManager manager;
  manager.initialize(spec.nCarID, spec.partsInfo, spec.OptionFlags);
  size_t count = 0;
  // The first walk only counts, so the list is reserved once. Both walks see the same display list
  // and therefore agree.
  walkParts(spec.nCarID, manager.dispList, kDisplayCapacity, [&count](const cCarParts*) { ++count; });
  partsList.clear();
  partsList.reserve(count);
  // The list holds the database's own part pointers, not copies. A part that the display list
  // names twice is entered twice; createTree makes one node for it.
  walkParts(spec.nCarID, manager.dispList, kDisplayCapacity, [this](const cCarParts* p) { partsList.push_back(p); });
}

// Drops only what the builder holds. Trees and objects already handed to callers are not touched.
void cCarBuilder::destroy() {
  partsList.clear();
  strCarDirectory.clear();
  pOptions.reset();
  pSpec.reset();
}

// addResource builds its paths in the same form; if one changes, the other has to follow, or the
// listed files will not be those asked for here.
std::string cCarBuilder::modelPath(const cCarParts& parts) const {
  return format("%s/%s.zfo", strCarDirectory.c_str(), parts.szName);
}

// Empty pieces are skipped, so "Locator__HeadL" gives "Locator" and "HeadL". Pieces are appended
// and the return value is the size of the whole vector, so out has to be empty for the result to
// count this text's pieces. Null text adds nothing.
int cCarBuilder::split(const char* text, std::vector<std::string>& out, char separator) const {
  std::string piece;
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
    if (*c == separator) {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else {
      piece += *c;
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return static_cast<int>(out.size());
}

// Appends the database's own bones, so the pointers are good only while the database lives. Like
// split, it returns the total size of out.
int cCarBuilder::enumLocator(const _sSerial::_sSceneDatabase* database, std::vector<_sSerial::_sBone*>& out) const {
  if (database == nullptr) return static_cast<int>(out.size());
  for (int32_t s = 0; s < database->skeleton._size; ++s) {
    const _sSerial::_sSkeleton* skeleton = database->skeleton[s];
    if (skeleton == nullptr) continue;
    for (int32_t b = 0; b < skeleton->getBoneNumber(); ++b) {
      _sSerial::_sBone* bone = skeleton->getBone(b);
      if (bone == nullptr) continue;
      std::vector<std::string> pieces;
      if (split(bone->getName(), pieces, '_') < 2 || pieces[0] != "Locator") continue;
      bool known = false;
      for (const char* kind : kLocatorKinds) known = known || pieces[1] == kind;
      // Parameters 0, 1 and 3 are read: fewer than four make no locator.
      if (known && bone->userParameter._size >= 4) out.push_back(bone);
    }
  }
  return static_cast<int>(out.size());
}

// Builds the whole tree anew: locators first, then part nodes, then the links between them, and
// last the retractable-lamp hinge. Links can be made only when every node exists, since a locator
// may name a part that comes later in the list. Without storage there are no locators, and all
// part nodes hang directly under root.
void cCarBuilder::createTree(cResourceStorage* storage, cRenderNullNode* root) const {
  if (root == nullptr || pSpec == nullptr) return;
  const uint32_t carId = pSpec->nCarID;

  // Locator nodes, with a functional node under those whose child is a functional id.
  std::vector<cRenderNullNode*> locators;
  uint32_t made = 0;
  for (const cCarParts* parts : partsList) {
    if (!isObjectParts(*parts) || (parts->ulAttribute & kFLAG_HAS_LOCATOR) == 0) continue;
    _sSerial::_sSceneDatabase* db = storage != nullptr ? storage->getSceneDatabase(modelPath(*parts).c_str()) : nullptr;
    if (db == nullptr) continue;
    std::vector<_sSerial::_sBone*> bones;
    enumLocator(db, bones);
    for (_sSerial::_sBone* bone : bones) {
      const auto parentId = static_cast<uint32_t>(bone->userParameter[0].getValue().getS32());
      const auto childId = static_cast<uint32_t>(bone->userParameter[1].getValue().getS32());
      const auto userParam = static_cast<uint32_t>(bone->userParameter[3].getValue().getS32());
      // The low word is a running number with two marks for "first part of a category". The third
      // locator with parent 0x84FF gets 0xFD02 + 0x80 = 0xFD82.
      uint32_t low = 0xFD00u + (made % 256u);
      if ((parentId & 0xFFu) == 0xFFu) low += 0x80u;
      if ((childId & 0xFFu) == 0xFFu) low += 0x40u;
      ++made;
      auto* node = new cRenderNullNode;
      node->setName(bone->getName());
      node->setUserParam(s_szParamId, (carId << 16) | (low & 0xFFFFu));
      node->setUserParam(s_szParamParentId, parentId);
      node->setUserParam(s_szParamChildId, childId);
      node->setUserParam(s_szParamUserParam, userParam);
      node->setLocalMatrix(bone->mtxLocal);
      // Child ids with these five bits set stand for a function, not a part. The node made here
      // fills the locator, so the linking loop below looks for no part. The part's name goes into
      // the node name because loadFuncObj later needs it to find the settings file.
      if ((childId & 0xF800u) == 0xF800u) {
        auto* func = new cRenderNode;
        func->setName(std::string(kFuncPrefix) + "?" + parts->szName);
        func->setUserParam(s_szParamId, childId);
        node->addChild(func);
      }
      locators.push_back(node);
    }
  }

  // Only the last retractable-lamp locator stays.
  std::vector<size_t> retractables;
  for (size_t i = 0; i < locators.size(); ++i) {
    std::vector<std::string> pieces;
    if (split(locators[i]->getName(), pieces, '_') >= 2 && pieces[1] == "RetracL") retractables.push_back(i);
  }
  if (retractables.size() >= 2) {
    // Runs from the second-last entry down, so erasing does not shift the indices still to come:
    // for 1, 4 and 7 it removes 4, then 1, and keeps 7.
    for (size_t k = retractables.size() - 1; k-- > 0;) {
      delete locators[retractables[k]];
      locators.erase(locators.begin() + static_cast<std::ptrdiff_t>(retractables[k]));
    }
  }

  // Part nodes by part id, the first part of an id winning.
  std::map<uint16_t, cRenderNode*> partNodes;
  for (const cCarParts* parts : partsList) {
    if (!isObjectParts(*parts) || partNodes.count(parts->getPartID()) != 0) continue;
    auto* node = new cRenderNode;
    node->setName(parts->szName);
    node->setUserParam(s_szParamId, parts->getPartID());
    partNodes[parts->getPartID()] = node;
  }

  // The new locators and part nodes are not attached yet, so this clears only what root held
  // before.
  root->destroy();

  // "First part of the category" is read from the ids themselves: the counter in the low word
  // of "id" reaches bits 0x80 and 0x40 from the 64th locator on.
  auto lookup = [&partNodes](uint32_t id) -> cRenderNode* {
    if ((id & 0xFFu) == 0xFFu) {
      // The map is ordered by id, so the lowest id of the category is found: 0x84FF picks 0x8403
      // before 0x8410.
      for (const auto& [partId, node] : partNodes) {
        if (category(partId) == category(id)) return node;
      }
      return nullptr;
    }
    // Without this test the cast would cut 0x18412 down to 0x8412 and find the wrong part.
    if (id > 0xFFFFu) return nullptr;
    const auto it = partNodes.find(static_cast<uint16_t>(id));
    return it != partNodes.end() ? it->second : nullptr;
  };
  for (cRenderNullNode* locator : locators) {
    // The parent may itself be unattached at this point; it gets its place from a later locator or
    // from the loop over the remaining parts.
    iRenderNode* parent = lookup(param(locator, s_szParamParentId, 0));
    // A parent inside the locator's own subtree would close a loop.
    if (parent == nullptr || isAncestor(locator, parent)) parent = root;
    parent->addChild(locator);
    // A locator with a functional node is complete and takes no part.
    if (locator->getChildNumber() != 0) continue;
    cRenderNode* child = lookup(param(locator, s_szParamChildId, 0));
    // A part already placed by an earlier locator keeps that place; a part above the locator
    // would close a loop.
    if (child == nullptr || child->getParent() != nullptr || isAncestor(child, locator)) continue;
    locator->addChild(child);
  }
  // Parts that no locator claimed go directly under root, so no part node is left outside the
  // tree.
  for (const auto& [partId, node] : partNodes) {
    if (node->getParent() == nullptr) root->addChild(node);
  }

  // The retractable-lamp hinge: the lids under "<opener>", what sat on them under "<opened>".
  iRenderNode* hinge = findPreOrder(root, [this](iRenderNode* node) {
    if (node->getType() != iRenderNode::kTYPE_ID_RENDER_NULL || node->getChildNumber() == 0) return false;
    std::vector<std::string> pieces;
    return split(node->getName(), pieces, '_') >= 2 && pieces[0] == "Locator" && pieces[1] == "RetracL";
  });
  if (hinge != nullptr) {
    // Lids and their children are detached first and hung up again below, so that the two can move
    // apart: lids under one node, riders under the other.
    std::vector<iRenderNode*> lids;
    while (hinge->getChildNumber() > 0) lids.push_back(hinge->removeChild(0));
    std::vector<iRenderNode*> riders;
    for (iRenderNode* lid : lids) {
      while (lid->getChildNumber() > 0) riders.push_back(lid->removeChild(0));
    }
    // The angle is stored as an unsigned word of whole degrees. The signed cast brings back
    // negative ones: 0xFFFFFFE2 is -30.
    const float angle = static_cast<float>(static_cast<int32_t>(param(hinge, s_szParamUserParam, 0))) * kDegree;
    _sSerial::_sMatrix34 rotation = _sSerial::_sMatrix34::unit;
    // A turn about the x axis: at 90 degrees the y axis ends up on z. Row 0 and the translation
    // stay as in the unit matrix.
    rotation.m[1][1] = std::cos(angle);
    rotation.m[1][2] = -std::sin(angle);
    rotation.m[2][1] = std::sin(angle);
    rotation.m[2][2] = std::cos(angle);
    auto* opened = new cRenderNullNode;
    opened->setName(kOpened);
    opened->setLocalMatrix(rotation);
    hinge->addChild(opened);
    for (iRenderNode* rider : riders) opened->addChild(rider);
    // The lids' node gets no rotation here, only the angle as a parameter, while the riders' node
    // above has the full turn from the start.
    auto* opener = new cRenderNullNode;
    opener->setName(kOpener);
    opener->setUserParam(s_szParamUserParam, param(hinge, s_szParamUserParam, 0));
    hinge->addChild(opener);
    for (iRenderNode* lid : lids) opener->addChild(lid);
  }

  // createPartsObj hands out the nodes' world matrices without an update of its own, so they have
  // to be computed by now.
  root->update(&_sSerial::_sMatrix34::unit);
}

// Needs the tree from createTree: parts find their nodes by name, and plates come from its
// functional nodes. New objects are appended to the caller's vector and are not freed here.
void cCarBuilder::createPartsObj(cResourceStorage* storage, cRenderNullNode* root, std::vector<cCarObject*>& objects,
                                 cCarTireModel* tires) const {
  if (root == nullptr || pSpec == nullptr) return;
  const auto slot = static_cast<unsigned char>(ulShadowMapIndex);
  // Each shadow map index has its own scene manager: index 2 gives the one two after
  // kSCENE_MANAGER_ID_SHADOW_0.
  const auto shadowManager = static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + slot);
  for (const cCarParts* parts : partsList) {
    if (!isObjectParts(*parts)) continue;
    const std::string path = modelPath(*parts);
    _sSerial::_sSceneDatabase* db = storage != nullptr ? storage->getSceneDatabase(path.c_str()) : nullptr;
    if (db == nullptr) continue;
    auto* object = new cCarObject;
    object->setName(path.c_str());
    object->load(db, pOptions.get());
    object->createShadowModel(slot);
    object->ulShadowSceneManagerID = shadowManager;
    object->setEnableDrawShadow(true);
    // Comes after load because calcSortGroup looks at the object's shapes for door visors and
    // roofs.
    object->setSortGroup(calcSortGroup(parts->getPartID(), object));
    std::list<iRenderNode*> nodes;
    // The first node of that name supplies both matrix and id, so parts that share a name share
    // the node. Without a node the object gets neither.
    if (root->enumByName(parts->szName, nodes) > 0) {
      object->entryWorldMatrix(nodes.front()->getWorldMatrix());
      object->usPartsID = static_cast<uint16_t>(param(nodes.front(), s_szParamId, 0xFFFF));
    }
    objects.push_back(object);
  }

  const iCarPartsSeam* seam = iCarPartsSeam::get();
  const cCarDB* db = carDB();
  const std::string dataRoot = db != nullptr ? db->getRoot() : "";
  // Shared by the number plate and the MOT model, whose files lie under the database root and not
  // in the car's directory. A missing seam, file name or model simply adds no object.
  auto plateObject = [&](iRenderNode* node, const char* name, const char* file, bool shadow, uint16_t id) {
    if (file == nullptr || storage == nullptr) return;
    _sSerial::_sSceneDatabase* model = storage->getSceneDatabase((dataRoot + file).c_str());
    if (model == nullptr) return;
    auto* object = new cCarObject;
    object->setName(name);
    object->load(model, pOptions.get());
    if (shadow) {
      object->createShadowModel(slot);
      object->ulShadowSceneManagerID = shadowManager;
      object->setEnableClipShadow(true);
    }
    object->entryWorldMatrix(node->getWorldMatrix());
    object->usPartsID = id;
    objects.push_back(object);
  };
  // loadFuncObj adds children to the current node during this walk. They are null nodes, so the
  // type test passes over them.
  for (iRenderNode* node = root; node != nullptr; node = node->getNext()) {
    if (node->getType() != iRenderNode::kTYPE_ID_RENDER) continue;
    std::vector<std::string> pieces;
    if (split(node->getName(), pieces, '?') < 2 || pieces[0] != kFuncPrefix) continue;
    const uint32_t id = param(node, s_szParamId, 0);
    switch (id) {
      // A lit plate needs the plate model as well, hence the fall through. createLightObj later
      // finds the same node by its id and adds the light.
      case kFUNC_NUMBER_PLATE_LIGHT:
        node->setUserParam(s_szParamFlag, kNODE_FLAG);
        [[fallthrough]];
      case kFUNC_NUMBER_PLATE:
        plateObject(node, "number plate", seam != nullptr ? seam->getNumberPlateModelFileName() : nullptr, true,
                    static_cast<uint16_t>(id));
        break;
      case kFUNC_MOT:
        plateObject(node, "mot", seam != nullptr ? seam->getMOTModelFileName() : nullptr, false, kFUNC_MOT);
        break;
      case kFUNC_LAMP_EFFECTS:
        // The piece after the '?' names the settings file; the parent's name picks the sections in
        // it.
        if (node->getParent() != nullptr) loadFuncObj(pieces[1].c_str(), node->getParent()->getName(), node);
        break;
      default:
        // The new name no longer has the prefix, so createLightObj passes over this node.
        node->setName("Functional Object");
        node->setUserParam(s_szParamFlag, kNODE_FLAG);
        break;
    }
  }

  if (tires != nullptr) {
    // Gets the full list, including the wheel parts that isObjectParts kept out of the loop above.
    tires->initialize(partsList, storage, strCarDirectory.c_str(), slot, pOptions.get());
    tires->setEnableDrawShadow(true);
  }
}

// Finds cones only after createPartsObj has hung the anchors from the settings files into the
// tree. New objects are appended to the two vectors and not freed here.
void cCarBuilder::createLightObj(cResourceStorage* storage, cRenderNullNode* root, std::vector<cCarObject*>& cones,
                                 std::vector<cCarObject*>& plateLights, COURSE_WEATHER weather) const {
  if (root == nullptr) return;
  const iRenderNode* opened = findPreOrder(root, [](iRenderNode* node) {
    return node->getType() == iRenderNode::kTYPE_ID_RENDER_NULL && std::strcmp(node->getName(), kOpened) == 0;
  });
  // The anchors were added after the update in createTree, and the cone code below reads the world
  // matrices of their parents.
  root->update(&_sSerial::_sMatrix34::unit);
  const cCarDB* db = carDB();
  const std::string dataRoot = db != nullptr ? db->getRoot() : "";
  bool closed = false;
  for (iRenderNode* node = root; node != nullptr; node = node->getNext()) {
    if (std::strcmp(node->getName(), s_szNodeLightCone) == 0) {
      // Colour 2 selects the blue cone and every other value the yellow one. Any weather but dry
      // counts as rain.
      const bool blue = param(node, s_szParamColor, 0) == 2;
      const bool rain = weather != kCOURSE_WEATHER_DRY;
      const char* file = blue ? (rain ? cCarModel::s_szConeBlueRainModelPath : cCarModel::s_szConeBlueDryModelPath)
                              : (rain ? cCarModel::s_szConeYellowRainModelPath : cCarModel::s_szConeYellowDryModelPath);
      _sSerial::_sSceneDatabase* model = storage != nullptr ? storage->getSceneDatabase((dataRoot + file).c_str()) : nullptr;
      if (model == nullptr) continue;
      // Written into the database's states, so it has to happen before the object loads the model.
      for (int32_t i = 0; i < model->state._size; ++i) {
        if (model->state[i] != nullptr) model->state[i]->shaderName.set("lightCone");
      }
      iRenderNode* follow = node;
      if (opened != nullptr) {
        // Undoes the parent's turn, so that the cone keeps its own direction on a raised lid.
        _sSerial::_sMatrix34 turn = _sSerial::_sMatrix34::unit;
        if (const _sSerial::_sMatrix34* world = node->getParent() != nullptr ? node->getParent()->getWorldMatrix() : nullptr) {
          turn = *world;
        }
        // Only the rotation may be undone. With the translation left in, the inverse would also
        // shift the cone by the parent's position.
        turn.m[0][3] = turn.m[1][3] = turn.m[2][3] = 0.0f;
        auto* closer = new cRenderNullNode;
        closer->setName(kCloser);
        closer->setLocalMatrix(turn.getInverse());
        node->addChild(closer);
        follow = closer;
        closed = true;
      }
      auto* object = new cCarObject;
      object->setName("light cone");
      object->load(model, pOptions.get());
      object->entryWorldMatrix(follow->getWorldMatrix());
      cones.push_back(object);
      // The walk next reaches the closer just added; its name matches neither test, so it is
      // passed over.
      continue;
    }
    std::vector<std::string> pieces;
    if (split(node->getName(), pieces, '?') < 2 || pieces[0] != kFuncPrefix) continue;
    if (param(node, s_szParamId, 0) != kFUNC_NUMBER_PLATE_LIGHT || storage == nullptr) continue;
    _sSerial::_sSceneDatabase* model = storage->getSceneDatabase((dataRoot + s_szNumPlateLight).c_str());
    if (model == nullptr) continue;
    auto* object = new cCarObject;
    object->setName("number plate light");
    object->load(model, pOptions.get());
    object->entryWorldMatrix(node->getWorldMatrix());
    plateLights.push_back(object);
  }
  // The new "<closer>" nodes get their world matrices now, not at the next frame.
  if (closed) root->update(&_sSerial::_sMatrix34::unit);
}

// Picks the draw group from the part's category, and for some categories from the shapes of the
// loaded model. Anything not singled out keeps the group the object already has; a null object
// gives 0.
unsigned short cCarBuilder::calcSortGroup(unsigned short partId, cCarObject* object) const {
  if (object == nullptr) return 0;
  const unsigned short fallback = object->getSortGroup();
  switch (category(partId)) {
    case cCarModel::s_ucStickerPartsCategoryID:
      // Stickers split by the low byte of the id: 0x7F still goes to 0x100C, 0x80 to 0x100D.
      return (partId & 0xFFu) <= 0x7Fu ? 0x100C : 0x100D;
    case cCarModel::s_ucDecalPartsCategoryID:
      return 0x100D;
    case cCarModel::s_ucWindowPartsCategoryID:
      return 0x100B;
    case cCarModel::s_ucDoorVisorCategoryID: {
      std::set<_sSerial::_sShapeHeader*> headers;
      object->enumCurrentShapeHeader(headers);
      for (const _sSerial::_sShapeHeader* header : headers) {
        // One header with transparent shapes is enough to move the whole visor.
        if (header != nullptr && header->transparentShapeNumber != 0) return 0x100E;
      }
      return fallback;
    }
    case cCarModel::s_ucRoofPartsCategoryID: {
      std::set<_sSerial::_sShapeHeader*> headers;
      object->enumCurrentShapeHeader(headers);
      for (const _sSerial::_sShapeHeader* header : headers) {
        if (header == nullptr) continue;
        for (int32_t s = 0; s < header->shape._size; ++s) {
          const _sSerial::_sShape* shape = header->shape[s];
          if (shape == nullptr || shape->state == nullptr || shape->state->fillType != kFillTransparent) continue;
          // A roof model may hold a windscreen. One transparent shape with this name part puts the
          // whole roof into the window group; an opaque one does not count.
          if (std::strstr(shape->getName(), "TP_winshield") != nullptr) return 0x100B;
        }
      }
      return fallback;
    }
    default:
      return fallback;
  }
}

// Reads the settings of one lamp model and hangs up to three anchor nodes under the functional
// node. A file that cannot be read or parsed leaves the node without anchors.
void cCarBuilder::loadFuncObj(const char* modelName, const char* locatorName, iRenderNode* node) const {
  if (modelName == nullptr || locatorName == nullptr || node == nullptr) return;
  const std::string path = format("%s/%s.ini", strCarDirectory.c_str(), modelName);
  cAsyncBinary file;
  file.initialize(path.c_str());
  if (!file.load(true)) return;
  // The step limit keeps a file that never leaves post-processing from hanging the build; the
  // buffer test below then decides whether there is anything to parse.
  for (int i = 0; i < kSettingsSteps && file.getState() == cAsyncResource::kSTATE_POSTPROCESS; ++i) {
    file.updateLoadingState();
  }
  if (file.getBuffer() == nullptr || file.getBufferBytes() <= 0) return;
  cSettingFile settings;
  if (!settings.loadFromMemory(file.getBuffer(), static_cast<size_t>(file.getBufferBytes()))) return;

  struct Anchor {
    const char* category;
    const char* name;
    uint32_t id;
    const char* key;
    const char* param;
    uint32_t fallback;
  };
  const Anchor anchors[] = {
      {"glare_effect_", s_szNodeLightEffect, kFUNC_LIGHT_EFFECT, "color_type", s_szParamColor, 0},
      {"irradiate_effect_", s_szNodeLightCone, kFUNC_LIGHT_CONE, "color_type", s_szParamColor, 0},
      {"tail_lamp_effect_", s_szNodeTailEffect, kFUNC_TAIL_EFFECT, "thickness_type", s_szParamThickness, 1},
  };
  for (const Anchor& a : anchors) {
    // The section name ends with the locator's name, as in "glare_effect_Locator_HeadL_L". A
    // missing section means this lamp has no such effect.
    const std::string name = std::string(a.category) + locatorName;
    SETTING_ENTRY* category = settings.openList(name.c_str());
    if (category == nullptr) continue;
    auto* anchor = new cRenderNullNode;
    anchor->setName(a.name);
    anchor->setUserParam(s_szParamId, a.id);
    anchor->setUserParam(s_szParamFlag, kNODE_FLAG);
    anchor->setUserParam(a.param, unsignedValue(category, a.key, a.fallback));
    _sSerial::_sMatrix34 m;
    // The matrix comes back without rotation, so the mirroring below turns m[0][0] from 1 to -1.
    // Cones whose locator name begins with "Locator_HeadL_L" stay as they are; "Locator_HeadL_R"
    // is mirrored.
    loadMatrix(category, m);
    // The right-hand cones are mirrored.
    if (a.id == kFUNC_LIGHT_CONE && std::strncmp(locatorName, "Locator_HeadL_L", 15) != 0) m.m[0][0] = -m.m[0][0];
    anchor->setLocalMatrix(m);
    node->addChild(anchor);
    // The section belongs to this loop and is freed on each pass. Its texts have been turned into
    // numbers by then, so the anchor keeps no pointer into it.
    delete category;
  }
}

// Gives a pure translation: "trs_x" of 0.5 goes to m[0][3]. A missing key counts as 0, and a null
// section gives the unit matrix.
void cCarBuilder::loadMatrix(const SETTING_ENTRY* category, _sSerial::_sMatrix34& out) const {
  out = _sSerial::_sMatrix34::unit;
  if (category == nullptr) return;
  const char* keys[3] = {"trs_x", "trs_y", "trs_z"};
  for (int r = 0; r < 3; ++r) {
    const char* text = findValue(category, keys[r]);
    out.m[r][3] = text != nullptr ? std::strtof(text, nullptr) : 0.0f;
  }
}

// Takes the parts list as given, without the change manager that serializeParts uses. An unknown
// car still gets the plate and MOT files, and the lights if asked.
void cCarBuilder::addResource(unsigned short carId, const unsigned short* parts, cResourceList* list, bool withLights) {
  if (list == nullptr) return;
  const cCarDB* db = carDB();
  const char* name = carDirectoryName(db, carId);
  if (name != nullptr) {
    const char* root = db->getRoot();
    list->addFile(format("%s/%s/texture.zfo", root, name).c_str(), cResourceList::kTYPE_UNKNOWN);
    // The list has to end with the end mark or hold kDisplayCapacity entries, as the walk reads up
    // to that many.
    walkParts(carId, parts, kDisplayCapacity, [&](const cCarParts* p) {
      const uint16_t id = p->getPartID();
      if ((id & 0xF800u) == 0xF800u) return;
      // A nameless optional part would otherwise ask for a file called ".zfo".
      if (id == kOptionalModelPart && p->szName[0] == '\0') return;
      if (id < kWheelPartsEnd) {
        for (const char* corner : cCarTireModel::s_szBodySuffix) {
          list->addFile(format("%s/%s/%s_%s.zfo", root, name, p->szName, corner).c_str(), cResourceList::kTYPE_UNKNOWN);
        }
        return;
      }
      list->addFile(format("%s/%s/%s.zfo", root, name, p->szName).c_str(), cResourceList::kTYPE_UNKNOWN);
    });
  }
  if (const iCarPartsSeam* seam = iCarPartsSeam::get()) {
    seam->addNumberPlateResource(list);
    seam->addMOTResource(list);
  }
  // The light files lie under the database root, so without a database there is no path for them.
  if (!withLights || db == nullptr) return;
  const std::string root = db->getRoot();
  list->addFile((root + s_szNumPlateLight).c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  // Weather and lamp colour are not known here, so all four cones are listed; createLightObj
  // chooses one for each anchor.
  for (const char* cone : {cCarModel::s_szConeBlueDryModelPath, cCarModel::s_szConeBlueRainModelPath,
                           cCarModel::s_szConeYellowDryModelPath, cCarModel::s_szConeYellowRainModelPath}) {
    list->addFile((root + cone).c_str(), cResourceList::kTYPE_UNKNOWN);
  }
}
