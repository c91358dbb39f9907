// The data tree's primitive test models, "./data/primitive/teapot.zfo" and
// "./data/primitive/torus.zfo": small lit meshes (position, normal and UV vertices, one
// triangle list, the lit quad's opaque lit state and one-colour texture) about the origin,
// a unit across, for the model viewer of the developer tools.
//
// "teapot" is a round pot turned about the y axis (a body, a shoulder and a lid knob);
// "torus" a ring of radius 0.6 about the y axis with a tube of radius 0.25.
#pragma once

#include <string>

namespace _sSerial {
class _sSceneDatabase;
}

namespace mkscenedb {

// The primitive of that name ("teapot" or "torus"), with one reference for the caller; null
// for another name.
_sSerial::_sSceneDatabase* makePrimitive(const std::string& name);
// Writes it in the form the extension chooses; false for an unknown name or a failed write.
bool writePrimitive(const std::string& name, const std::string& path);

}  // namespace mkscenedb
