// SdlMeshKind: a MeshRenderer with the mesh of its object's MeshFilter. Material "_Color" and
// "_MainTex", vertex colours, and "_TopColor" and "_BottomColor" as a vertical gradient over the
// mesh; lit from the vertex normals. Three shapes take faster paths that look the same:
//   - a ball (the built-in "Sphere" mesh, untextured) is a shaded disc of the disc atlas with a
//     highlight whose strength follows "_Glossiness": four triangles instead of 960;
//   - a backdrop quad with a gradient is bands of one colour each;
//   - a textured triangle of one colour uses a copy of the texture with that colour in, and a
//     textured quad seen square on a rectangle copy (see SdlTriangleBuilder::AsScreenRectangle).
#pragma once

#include "engine/backend/sdl/sdl_draw_kind.h"

namespace engine {

class SdlMeshKind : public SdlDrawKind {
 public:
  void Collect(const SdlDrawInput& in, SdlTriangleBuilder& out) override;
};

}  // namespace engine
