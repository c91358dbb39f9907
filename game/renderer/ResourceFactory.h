// cResourceFactory: resources that several game objects share, each built once and kept while
// anybody holds a reference. One slot per RESOURCE_TYPE; the application creates the factory
// after the file library, calls update once per frame and deletes it at shut-down. Type 0 is
// the race effects' resource set, made through a creator that the effects install (without
// one the slot stays empty); type 1 has no resource class. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/SingletonSupport.h"

class iResource;

class cResourceFactory : public tSingletonSupport<cResourceFactory> {
public:
  enum RESOURCE_TYPE : uint32_t {
    kRESOURCE_TYPE_EFFECT = 0,
    kRESOURCE_TYPE_1 = 1,
    kRESOURCE_TYPE_MAX = 2,
  };
  // Makes the type-0 resource (not yet initialised); null: none.
  using EffectResourceCreator = iResource* (*)();
  static void setEffectResourceCreator(EffectResourceCreator creator) { _pfnEffectCreator = creator; }
  static EffectResourceCreator getEffectResourceCreator() { return _pfnEffectCreator; }

  cResourceFactory() = default;
  virtual ~cResourceFactory();
  cResourceFactory(const cResourceFactory&) = delete;
  cResourceFactory& operator=(const cResourceFactory&) = delete;

  // The shared resource with one more reference; a blocking call drives the file manager and
  // the resource's update until it is ready. Null for a type without a resource.
  iResource* create(RESOURCE_TYPE type, bool block);
  // A pointer of neither slot is ignored; the last release destroys and deletes it.
  void release(const iResource* resource);
  void update();
  void destroy();

  iResource* getResource(RESOURCE_TYPE type) const { return type < kRESOURCE_TYPE_MAX ? pResources[type] : nullptr; }

private:
  static EffectResourceCreator _pfnEffectCreator;
  iResource* pResources[kRESOURCE_TYPE_MAX] = {nullptr, nullptr};
};

class iResource {
public:
  explicit iResource(cResourceFactory::RESOURCE_TYPE type) : type(type) {}
  virtual ~iResource() = default;
  iResource(const iResource&) = delete;
  iResource& operator=(const iResource&) = delete;

  // The base only clears the count and the ready flag.
  virtual void initialize(bool block);
  virtual void destroy() {}
  virtual void update() {}

  // Both return the count before.
  int32_t addRef() { return slRefCount++; }
  int32_t release();

  cResourceFactory::RESOURCE_TYPE getType() const { return type; }
  int32_t getRefCount() const { return slRefCount; }
  bool isReady() const { return bReady; }

protected:
  void setReady(bool ready) { bReady = ready; }

private:
  friend class cResourceFactory;
  cResourceFactory::RESOURCE_TYPE type;
  int32_t slRefCount = 0;
  bool bReady = false;
};
