// The soil digging fuzz entry. One input is a small level and a sequence of digs decoded from
// the bytes: a grid of up to 5 x 5 soil cells, up to 48 balls dropped above it (a quarter of
// them thrown down at up to 40 units a second), then up to 48
// operations (finger drags fed through the engine's input, raw touches handed straight to the
// digger, round, box and star holes, rounded lines, and plain waiting), with the engine running
// frames (one fixed physics step each) between and during them, so balls roll on the soil while
// it is cut. Positions and sizes are mostly over the soil, sometimes 0, huge or not finite.
//
// After every operation, and it aborts with a message on stderr when one breaks:
//   - every active cell holds a strictly simple outline with positive area, its mesh indexes
//     real vertices, its collider outline is counter-clockwise with no two points within
//     b2_linearSlop, and its collider has one built shape per outline;
//   - every fixture Box2D holds is valid: polygons convex with 3..8 vertices and positive area,
//     chain loops with no two consecutive vertices within b2_linearSlop, circles with a positive
//     radius, and no NaN or infinity in any shape or body;
//   - every ball centre is finite, and no ball lies wholly inside solid soil (its centre and a
//     ring just beyond its radius all inside some cell): cuts only ever take soil away, so a ball
//     can only get there by passing through a collider;
//   - an operation whose position, size or radius is not finite changes no cell;
//   - the finger count never goes below zero.
//
// Built three ways from this one file: the libFuzzer target (clang, KAVRO_FUZZ), the replay
// program that runs every file of a corpus folder, and the game tests, which replay
// fuzz/corpus/soil in every build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavro_fuzz {

// Runs one input; returns 0. Aborts (with a message on stderr) when an invariant breaks.
int RunSoilDigInput(const uint8_t* data, size_t size);

}  // namespace kavro_fuzz
