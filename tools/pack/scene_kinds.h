#pragma once
// The places behind the hidden objects, drawn over a whole 1024 × 768 picture. Each frame of a stage
// moves one small thing (a clock's hand, a flickering lamp, drifting clouds, a blinking machine), so
// the picture is gently alive.

#include <cstdint>
#include <vector>

#include "draw.h"
#include "stage_items.h"

namespace pack {

struct SceneStyle {
  Rgb wall;
  Rgb floor;
  Rgb accent;
  std::uint64_t seed;
};

// Paints the place; returns the boxes that change between frames, which clutter must leave clear.
std::vector<Box> paintPlace(cairo_t* cr, SceneKind kind, const SceneStyle& style, int frame);

// The pieces the places share.
void wallClock(cairo_t* cr, double cx, double cy, double radius, int frame);
void lampGlow(cairo_t* cr, double cx, double cy, double radius, int frame);
void driftingClouds(cairo_t* cr, double width, double skyHeight, int frame, std::uint64_t seed);
void windowPane(cairo_t* cr, Box b, Rgb frame, int frameNumber, std::uint64_t seed);
void shelf(cairo_t* cr, Box b, Rgb wood);

std::vector<Box> paintLivingRoom(cairo_t* cr, const SceneStyle& style, int frame);
std::vector<Box> paintOffice(cairo_t* cr, const SceneStyle& style, int frame);
std::vector<Box> paintKitchen(cairo_t* cr, const SceneStyle& style, int frame);
std::vector<Box> paintLaboratory(cairo_t* cr, const SceneStyle& style, int frame);
std::vector<Box> paintStreet(cairo_t* cr, const SceneStyle& style, int frame);
std::vector<Box> paintPark(cairo_t* cr, const SceneStyle& style, int frame);

}  // namespace pack
