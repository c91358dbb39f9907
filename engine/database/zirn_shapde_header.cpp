// The shape header: registration, making and resizing its shapes, the name lists, the counts
// by fill type and the UV handler lists.
#include "engine/database/zirn_shapde_header.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/Platform.h"

KORMELIN_DEFINE_CLASS(_sSerial, _sShapeHeader, _sSerial::Lib_sSerial)

namespace _sSerial {

namespace {

// The shapes that count: the 16-bit users of the header never see more than 65535.
uint32_t usedShapeNumber(const kormelin::ObjectVector<_sShape, true>& shapes) {
  return shapes._size > 0 ? static_cast<uint16_t>(shapes._size) : 0;
}

bool contains(const std::vector<const char*>& names, const char* name) {
  for (const char* n : names) {
    if (std::strcmp(n, name) == 0) return true;
  }
  return false;
}

// The position of name in the list: the equal entry, else the first of which name is the
// beginning or which is the beginning of name (an empty text matches the first entry); -1
// when none matches.
int32_t uvHandlerOf(const kormelin::Vector<kormelin::String>& list, const char* name) {
  for (int32_t i = 0; i < list._size; ++i) {
    if (std::strcmp(list._pData[i].getText(), name) == 0) return i;
  }
  const size_t length = std::strlen(name);
  for (int32_t i = 0; i < list._size; ++i) {
    const char* entry = list._pData[i].getText();
    const size_t entryLength = std::strlen(entry);
    if (std::strncmp(entry, name, entryLength < length ? entryLength : length) == 0) return i;
  }
  return -1;
}

}  // namespace

_sShapeHeader::~_sShapeHeader() {
  uvHandlerList.release();
  textureNameList.setArraySize(0);
  stateNameList.setArraySize(0);
  shape.setArraySize(0);
}

bool _sShapeHeader::postDeserialize(int) { return shape._size <= static_cast<int32_t>(kMAX_SHAPE_NUMBER); }

void _sShapeHeader::setShape(unsigned long index, _sShape* s) {
  if (index >= static_cast<unsigned long>(shape._size > 0 ? shape._size : 0)) return;
  shape._pData[index] = s;
}

void _sShapeHeader::createShape(unsigned long n) {
  if (n > kMAX_SHAPE_NUMBER) return;
  shape.setArraySize(0);
  if (n != 0) shape.setArraySize(static_cast<int32_t>(n));
  // New shapes are opaque until initialize says otherwise; stale counts of the other groups
  // would have the scene manager index past the shapes.
  opaqueShapeNumber = static_cast<unsigned short>(n);
  alphaTestShapeNumber = 0;
  transparentShapeNumber = 0;
  kormelin::ClassObject* c = _sShape::getClassObject();
  for (int32_t i = 0; i < shape._size; ++i) {
    kormelin::Object* made = c->_create();
    _sShape* s = _sShape::dynamicCast(made);
    if (s == nullptr) {
      if (made != nullptr) made->unlink();
      continue;
    }
    shape._pData[i] = s;  // the creation's reference is the header's
  }
}

void _sShapeHeader::changeShapeNumber(unsigned long n) {
  if (n > kMAX_SHAPE_NUMBER) return;
  const int32_t count = shape._size > 0 ? shape._size : 0;
  const int32_t wanted = static_cast<int32_t>(n);
  if (wanted == 0) {
    shape.setArraySize(0);
  } else if (wanted != count) {
    for (int32_t i = wanted; i < count; ++i) {
      _sShape* s = shape._pData[i];
      shape._pData[i] = nullptr;
      if (s != nullptr) s->unlink();
    }
    void* block = zuvo::Platform::raw_realloc(shape._pData, static_cast<unsigned>(wanted * sizeof(_sShape*)));
    if (block == nullptr) {
      // The slots that stay are still in the old block: released with it.
      shape._size = wanted < count ? wanted : count;
      shape.setArraySize(0);
    } else {
      shape._pData = static_cast<_sShape**>(block);
      for (int32_t i = count; i < wanted; ++i) shape._pData[i] = nullptr;
      shape._size = wanted;
    }
  }
  // The next initialize builds them again from the shapes.
  stateNameList.setArraySize(0);
  textureNameList.setArraySize(0);
}

void _sShapeHeader::createStateAndTextureName() {
  std::vector<const char*> states;
  std::vector<const char*> textures;
  const uint32_t n = usedShapeNumber(shape);
  for (uint32_t i = 0; i < n; ++i) {
    const _sShape* s = shape._pData[i];
    if (s == nullptr || s->state == nullptr) continue;
    const _sState* st = s->state;
    if (!contains(states, st->getName())) states.push_back(st->getName());
    const int textureNumber = st->getTextureNumber();
    for (int k = 0; k < textureNumber; ++k) {
      const _sTexture* t = st->texture._pData[k];
      if (t == nullptr) continue;
      if (!contains(textures, t->getName())) textures.push_back(t->getName());
    }
  }
  // Collected before either list changes: the texts may be a list's own.
  std::vector<std::string> stateTexts(states.begin(), states.end());
  std::vector<std::string> textureTexts(textures.begin(), textures.end());
  stateNameList.setArraySize(static_cast<int32_t>(stateTexts.size()));
  for (int32_t i = 0; i < stateNameList._size; ++i) stateNameList._pData[i].set(stateTexts[i].c_str());
  textureNameList.setArraySize(static_cast<int32_t>(textureTexts.size()));
  for (int32_t i = 0; i < textureNameList._size; ++i) textureNameList._pData[i].set(textureTexts[i].c_str());
}

int _sShapeHeader::initialize() {
  opaqueShapeNumber = 0;
  alphaTestShapeNumber = 0;
  transparentShapeNumber = 0;
  for (int32_t i = 0; i < shape._size; ++i) {
    const _sShape* s = shape._pData[i];
    if (s == nullptr || s->state == nullptr) continue;
    switch (s->state->fillType) {
      case _sScene::kFILL_TRANSPARENT:
        ++transparentShapeNumber;
        break;
      case _sScene::kFILL_PUNCHTHROUGH:
        ++alphaTestShapeNumber;
        break;
      default:
        ++opaqueShapeNumber;
        break;
    }
  }
  if (stateNameList._size <= 0 && textureNameList._size <= 0) createStateAndTextureName();
  createUVHanderList();
  return 1;
}

void _sShapeHeader::createUVHanderList() {
  const uint32_t n = usedShapeNumber(shape);
  uvHandlerList.resize(n);
  for (uint32_t j = 0; j < n; ++j) uvHandlerList[j].clear();
  if (textureNameList._size <= 0) return;
  for (uint32_t j = 0; j < n; ++j) {
    const _sShape* s = shape._pData[j];
    if (s == nullptr || s->state == nullptr) continue;
    const _sState* st = s->state;
    const int textureNumber = st->getTextureNumber();
    for (int k = 0; k < textureNumber; ++k) {
      const _sTexture* t = st->texture._pData[k];
      // Position k stays texture slot k: the renderer reads the list by slot.
      uvHandlerList[j].push_back(t != nullptr ? uvHandlerOf(textureNameList, t->getName()) : -1);
    }
  }
}

}  // namespace _sSerial
