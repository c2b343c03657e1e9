// RenderTypes: the small value types shared by the renderer and the drawable
// nodes: blend functions, the vertex layout and the quad.
#pragma once

#include <cstdint>

namespace engine {

// GL blend factors (GL_ONE, GL_ONE_MINUS_SRC_ALPHA, ... as plain numbers so
// that headers need no GL include).
struct BlendFunc {
    std::uint32_t src;
    std::uint32_t dst;

    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }

    // Textures are premultiplied at upload, so this is the default of every sprite.
    static const BlendFunc kAlphaPremultiplied;     // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc kAlphaNonPremultiplied;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc kAdditive;               // SRC_ALPHA, ONE
    static const BlendFunc kDisable;                // ONE, ZERO (no blending)
};

// One vertex as the standard programs read it: position in canvas points
// (a_position), colour premultiplied by opacity (a_color, normalised bytes),
// texture coordinate (a_texCoord).
struct Vertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(Vertex) == 20, "vertex layout is packed");

// Four vertices of a rectangle; drawn as triangles (bl, br, tl) and (br, tr, tl).
struct Quad {
    Vertex bl, br, tl, tr;
};

}  // namespace engine
