// The kit core's shared definitions: the resource types of leaf-control records, the kind
// word of a text leaf, and the current camera's view as the clip tests and the camera-space
// moves read it.
#pragma once

#include <cstdint>

struct KfVector;
struct QetMatrix34;

// The resource types of a leaf-control record (its word at 128).
enum VelkResourceType : uint32_t {
  kVelkLeafObject = 0,   // a 3D object
  kVelkLeafSprite = 4,   // a 2D element: text or sprite
  kVelkLeafCamera = 5,
  kVelkLeafScreen = 6,
  kVelkLeafLight = 7,
  kVelkLeafQuad = 8,     // a textured quad, batched by the branch
  kVelkLeafResources = 9,
};

// The kind word of a type-4 leaf that carries a text table: the bytes 'X', 'D', 'F', 'T',
// most significant first.
constexpr uint32_t kVelkTextTableKind = 0x58444654;

// The current environment's current camera: its view (rows 0 to 2) and eye position (w 0).
// False, writing nothing, without an environment, a camera or an engine camera.
bool VelkCurrentCameraView(QetMatrix34* view, KfVector* eye);
