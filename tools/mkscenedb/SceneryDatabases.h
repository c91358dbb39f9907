// The data tree's roadside trees and spectators, written beside each of the circuit's
// environments as "tree.zfo" (database "tree") and "gallery.zfo" (database "gallery").
//
//   tree     one skeleton "trees" of five bones, each a model at the origin: a01 and a02 the
//            full-detail boxes of tree types 1 and 2 (4 x 10 x 2 and 3 x 8 x 3), b01 and b02
//            their reduced boxes, c01 the billboard of type 1: a quad on 24-byte position,
//            colour and uv vertices (u and v 0 to 1) of the alpha-tested state "tree_billboard"
//            (fill type 1) with a 64 x 32 texture of kTreeBillboardTexel. Every state draws
//            with shader "bgV".
//   gallery  skeletons "g01" and "g02", one spectator kind each: a root bone without a shape
//            and a bone "body" showing a 0.8 x 1.8 x 0.5 box, kind 2 a wider one.
#pragma once

#include <cstdint>
#include <string>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

constexpr uint32_t kTreeBillboardTexel = 0xFF2E8B3Au;
constexpr uint32_t kTreeBillboardWidth = 64;
constexpr uint32_t kTreeBillboardHeight = 32;

// The databases, with one reference for the caller.
_sSerial::_sSceneDatabase* makeTreeDatabase();
_sSerial::_sSceneDatabase* makeGalleryDatabase();
// Written in the form the path's extension chooses; false when they cannot be.
bool writeTreeDatabase(const std::string& path);
bool writeGalleryDatabase(const std::string& path);

}  // namespace mkscenedb
