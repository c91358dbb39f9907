/*
 * Maintains an entity's child list, linked through the siblings' next pointers: children go in at
 * the head, are deleted together, and are looked up by id among direct children only.
 */
#include "game/devviewers/AdvEntity.h"

cCourse* cAdvEntity::_pCourse = nullptr;
cCarState* cAdvEntity::_pCarStateTbl[cAdvEntity::kCarSlots] = {};
int32_t cAdvEntity::_idxHalvern = -1;

cAdvEntity::~cAdvEntity() { removeAllChildren(); }

void cAdvEntity::addChild(cAdvEntity* entity) {
  if (entity == nullptr) return;
  entity->next = child;
  child = entity;
}

void cAdvEntity::removeAllChildren() {
  cAdvEntity* c = child;
  // The list is detached first, and each link is read before delete frees its node.
  child = nullptr;
  while (c != nullptr) {
    cAdvEntity* following = c->next;
    c->next = nullptr;
    delete c;
    c = following;
  }
}

bool cAdvEntity::hasChild(ENTITYID id) const { return hasChild(id, id); }

bool cAdvEntity::hasChild(ENTITYID low, ENTITYID high) const {
  for (const cAdvEntity* c = child; c != nullptr; c = c->next) {
    const ENTITYID id = c->identify();
    if (id >= low && id <= high) return true;
  }
  return false;
}
