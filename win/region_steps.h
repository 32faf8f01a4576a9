// A region built by a run of rectangle-list steps (subtract_rect and
// intersect_rect, in list order and keep 0), held in an array instead of
// nodes and clipped all along to the one rectangle the result is wanted in.
//
// Clipping early changes nothing in the result: every piece a step makes of
// a rectangle, clipped, is the piece the same step makes of the clipped
// rectangle, and a rectangle wholly outside the clip yields only pieces
// outside it. So the run gives, in the same order, exactly the list the
// steps give on the whole region followed by intersect_rect with the clip
// (which reverses it, as to_rect_list does here). Only the pieces inside the
// clip are ever made, and none is allocated before the end.
#pragma once

#include <brimsett/win/rect_list.h>

#include <cstdint>

namespace brimsett {

struct RegionSteps;

// Starts a run with the region of the one rectangle (x, y, width, height),
// to be clipped to (clip_x, clip_y, clip_width, clip_height). There is one
// run at a time; it lives until the next start.
RegionSteps* start_region_steps(int16_t x, int16_t y, int16_t width, int16_t height, int16_t clip_x,
                                int16_t clip_y, int16_t clip_width, int16_t clip_height);
// The steps, as subtract_rect and intersect_rect with keep 0.
void subtract_step(RegionSteps* steps, int16_t x, int16_t y, int16_t width, int16_t height);
void intersect_step(RegionSteps* steps, int16_t x, int16_t y, int16_t width, int16_t height);
// Whether the region is empty: no later step can make it anything else.
bool region_steps_empty(const RegionSteps* steps);
// The result: intersect_rect (region, 0, clip) as a new list.
RectList clipped_rect_list(const RegionSteps* steps);

}  // namespace brimsett
