// _sSceneManager's immediate primitives: queuing a primitive as a type 3 packet.
#include <cmath>
#include <cstring>

#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"

void _sSceneManager::addPrimitive(_sPrimitive* primitive) {
  if (primitive == nullptr || primitive->getVertexList() == nullptr) return;
  // A packet counts vertices in 16 bits: a larger primitive is refused, not truncated.
  if (primitive->getVertexNumber() > 0xFFFF) return;
  const _sAttribute& a = primitive->attribute;
  const bool blended = a.bEnableAlphaBlend;
  const bool screen = a.ulMatrixMode == 1;
  uint32_t attribute;
  if (screen) {
    attribute = (ulFlags & kFLAG_NO_DIVIDE_2D_SORT) != 0 ? (blended ? 2 : 0) : (blended ? 5 : 3);
  } else {
    attribute = blended ? 2 : 0;
  }
  // The first vertex's position, when there is one to read: a primitive without vertices, or
  // with vertices smaller than a position, has reserved fewer bytes than a position takes, and
  // its depth is the far end.
  float first[3] = {0.0f, 0.0f, 0.0f};
  const bool positioned = primitive->getVertexNumber() != 0 &&
                          _sPrimitive::getVertexSize(a.ulVertexFormat) >= _sPrimitive::kPositionSize;
  if (positioned) std::memcpy(first, primitive->getVertexList(), sizeof first);
  float depth;
  if (!positioned) {
    depth = 1.0f - _sMath::EPSILON;
  } else if (screen) {
    depth = first[2];
  } else if (pCamera == nullptr) {
    depth = 1.0f - _sMath::EPSILON;  // no camera, no 3D depth order: the far end
  } else {
    const float z = mtxView.m[2][0] * first[0] + mtxView.m[2][1] * first[1] + mtxView.m[2][2] * first[2] +
                    mtxView.m[2][3];
    depth = -z / pCamera->fFar;
  }
  depth = clampDepth(depth);

  // Room in the list and the pool first, then the attribute copy: a refused attribute takes no
  // packet, and a refused packet is noted like any other.
  if (ulPacketNumber >= ulPacketListSize || ppPacketList == nullptr ||
      scenePacket::pPacketData >= scenePacket::packet_list + scenePacket::kPoolSize) {
    _sScene::bPacketOverflow = true;
    return;
  }
  _sAttribute* copy = primitive->entryAttribute();
  if (copy == nullptr) return;
  scenePacket* packet = takePacket();
  if (packet == nullptr) return;
  packet->ulType = scenePacket::kTYPE_PRIMITIVE;
  packet->pVertexList = primitive->getVertexList();
  packet->usPrimitiveType = static_cast<uint16_t>(primitive->ulPrimitiveType);
  packet->usVertexNumber = static_cast<uint16_t>(primitive->getVertexNumber());
  packet->fDepth = depth;
  packet->pAttribute = copy;
  packet->ullKey = (ulFlags & kFLAG_NO_SORT_ATTR) != 0 ? getSortKey(depth, 2, copy->usSortGroup, 0)
                                                        : getSortKey(depth, attribute, copy->usSortGroup, 0);
  if (bForcedPunchThrough) {
    copy->bEnablePunchThrough = true;
    copy->ulThresholdNumber = ulForcedPunchThroughThreshold;
  }
  primitive->terminate();
}
