// The particle configuration's repair after loading. A file written before a list reached its
// fixed size loads with fewer entries, and a damaged one may hold null entries or null ranges;
// every emitter indexes the lists by id and reads every range, so each list is brought up to
// its size and every hole below it is filled: wayside entries and ranges with zeros, aura,
// smoke and spark entries (and smoke and spark ranges) with the defaults of their id. Stored
// values stay, and entries beyond the fixed sizes are kept as they are.
#include <cstdint>
#include <type_traits>

#include "game/particles/LibParticle.h"
#include "kormelin/ObjectField.h"

namespace LibParticle {

namespace {

// Grows the list to n slots, keeping its elements; the new slots are null. False when the
// block cannot be had (the list is then as it was).
template <class E>
bool grow(kormelin::ObjectVector<E, true>& list, int32_t n) {
  const int32_t old = list._size > 0 ? list._size : 0;
  void* block = kormelin::Platform::raw_malloc(static_cast<unsigned>(n) * sizeof(E*));
  if (block == nullptr) return false;
  E** data = static_cast<E**>(block);
  for (int32_t i = 0; i < n; ++i) data[i] = i < old ? list._pData[i] : nullptr;
  if (list._pData != nullptr) kormelin::Platform::raw_free(list._pData);
  list._pData = data;
  list._size = n;
  return true;
}

bool hasNullRange(const kormelin::Object* entry) {
  for (const kormelin::FieldObject* f = entry->_pRTTI->_pFieldList; f != nullptr; f = f->_pNextField) {
    const auto* reference = kormelin::ObjectFieldAbstract::dynamicCast(f);
    if (reference != nullptr && reference->get(entry) == nullptr) return true;
  }
  return false;
}

// The null range references of an entry filled: with a deep copy of the model's range of the
// same field, or, without a model, a fresh range (all values 0). False when memory runs out.
bool fillRanges(kormelin::Object* entry, const kormelin::Object* model) {
  for (const kormelin::FieldObject* f = entry->_pRTTI->_pFieldList; f != nullptr; f = f->_pNextField) {
    const auto* reference = kormelin::ObjectFieldAbstract::dynamicCast(f);
    if (reference == nullptr || reference->get(entry) != nullptr) continue;
    kormelin::Object* range = nullptr;
    if (model != nullptr) {
      range = kormelin::ClassObject::clone(reference->get(model), true);
    } else if (kormelin::ClassObject::isUsable(reference->getFieldClass())) {
      range = reference->getFieldClass()->_create();
    }
    if (range == nullptr) return false;
    reference->set(entry, range);
    range->unlink();  // the field holds its own reference now
  }
  return true;
}

// A new wayside entry: every range present, every value 0.
sWaysideConfig* freshWayside() {
  kormelin::ClassObject* c = sWaysideConfig::__pClassObject;
  auto* entry = kormelin::ClassObject::isUsable(c) ? static_cast<sWaysideConfig*>(c->_create()) : nullptr;
  if (entry != nullptr) entry->initialize();
  return entry;
}

// Which default entry a list's holes are filled from: none for the wayside list (zeros), the
// default entry of the same id for the others.
enum class From { kZeros, kDefaults };

class Repair {
public:
  ~Repair() {
    if (pDefaults != nullptr) pDefaults->unlink();
  }

  // The list up to count entries and each hole below count filled; entry(defaults, id) is the
  // default entry of id.
  template <class E, class Entry>
  bool list(kormelin::ObjectVector<E, true>& entries, int32_t count, From from, Entry entry) {
    if (entries._size < count && !grow(entries, count)) return false;
    for (int32_t id = 0; id < count; ++id) {
      E* stored = entries._pData[id];
      if (stored != nullptr) {
        if (hasNullRange(stored) && !fillRanges(stored, model(from, entry, id))) return false;
        continue;
      }
      E* made = nullptr;
      if constexpr (std::is_same_v<E, sWaysideConfig>) {
        made = freshWayside();
      } else if (const E* m = static_cast<const E*>(model(from, entry, id))) {
        made = static_cast<E*>(kormelin::ClassObject::clone(m, true));
      }
      if (made == nullptr) return false;
      entries._pData[id] = made;  // the new entry's one reference is the list's
    }
    return true;
  }

private:
  template <class Entry>
  const kormelin::Object* model(From from, Entry entry, int32_t id) {
    if (from == From::kZeros) return nullptr;
    const cConfig* d = defaults();
    return d != nullptr ? entry(*d, id) : nullptr;
  }

  // The built-in defaults, made on first need and released with the repair.
  const cConfig* defaults() {
    if (pDefaults == nullptr && kormelin::ClassObject::isUsable(cConfig::__pClassObject)) {
      pDefaults = static_cast<cConfig*>(cConfig::__pClassObject->_create());
      if (pDefaults != nullptr) pDefaults->initialize();
    }
    return pDefaults;
  }

  cConfig* pDefaults = nullptr;
};

}  // namespace

bool cConfig::postDeserialize(int version) {
  (void)version;
  bool whole = true;
  {
    Repair repair;
    whole = repair.list(_vpWayside, WAYSIDE_CONFIG_MAX, From::kZeros, [](const cConfig& d, int32_t id) {
      return d.getWayside(static_cast<WAYSIDE_CONFIG_ID>(id));
    }) && repair.list(_vpAura, CAR_AURA_ID_MAX, From::kDefaults, [](const cConfig& d, int32_t id) {
      return d.getAura(static_cast<CAR_AURA_ID>(id));
    }) && repair.list(_vpSmoke, SMOKE_CONFIG_MAX, From::kDefaults, [](const cConfig& d, int32_t id) {
      return d.getSmoke(static_cast<SMOKE_CONFIG_ID>(id));
    }) && repair.list(_vpSpark, SPARK_CONFIG_MAX, From::kDefaults, [](const cConfig& d, int32_t id) {
      return d.getSpark(static_cast<SPARK_CONFIG_ID>(id));
    });
  }
  for (bool& on : _bEnableEmitSmoke) on = true;
  return whole;
}

}  // namespace LibParticle
