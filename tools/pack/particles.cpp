/*
 * Produces the text of two particle effects and paints the white sprite that both name as their
 * texture. A name picks one of two fixed value lists, which is turned into property-list XML and
 * returned as a string for main to write. The sprite is painted separately, so the effects depend
 * on the texture's file name staying the same in both places.
 */
#include "particles.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace pack {

namespace {

struct PlistValue {
  const char* key;
  double value;
};

// Writes the numbers in list order and the texture name last, as the only string. Keys and texture
// go in unescaped, so they must not contain XML characters such as & or <.
std::string plistText(const std::vector<PlistValue>& values, const std::string& texture) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
  for (const PlistValue& v : values) {
    // Whole numbers are written as reals too; the stream's default format turns 1.0 into "1" and
    // keeps 0.85 as "0.85".
    out << "  <key>" << v.key << "</key>\n  <real>" << v.value << "</real>\n";
  }
  out << "  <key>textureFileName</key>\n  <string>" << texture << "</string>\n</dict>\n</plist>\n";
  return out.str();
}

// "right.plist": a short golden burst rising from the panel slot of a found object.
std::string sparklePlist() {
  // At mean values a particle sent straight up climbs 90 * 0.6 - 120 * 0.6 * 0.6 / 2 = 32.4 units
  // in its life and is still rising as it fades out. Emitting 40 a second for 1.0 second gives 40
  // in all, which maxParticles just allows.
  return plistText({{"emitterType", 0},
                    {"maxParticles", 40},
                    {"duration", 1.0},
                    {"emissionRate", 40},
                    {"particleLifespan", 0.6},
                    {"particleLifespanVariance", 0.2},
                    {"angle", 90},
                    {"angleVariance", 60},
                    {"speed", 90},
                    {"speedVariance", 30},
                    {"gravityx", 0},
                    {"gravityy", -120},
                    {"sourcePositionVariancex", 30},
                    {"sourcePositionVariancey", 10},
                    {"startParticleSize", 18},
                    {"startParticleSizeVariance", 6},
                    {"finishParticleSize", 4},
                    {"startColorRed", 1},
                    {"startColorGreen", 0.85},
                    {"startColorBlue", 0.3},
                    {"startColorAlpha", 1},
                    {"finishColorRed", 1},
                    {"finishColorGreen", 1},
                    {"finishColorBlue", 1},
                    {"finishColorAlpha", 0},
                    {"blendFuncSource", 770},
                    {"blendFuncDestination", 1}},
                   kParticleTexture);
}

// "Hint_Partical.plist": a ring of light circling the hinted object.
std::string hintSwirlPlist() {
  // This emitter is set by radii and turning instead of speed and gravity. A particle starts about
  // 70 out, anywhere round the circle, and closes in to 10 while turning 240 degrees in its mean
  // life of 1.0 second.
  return plistText({{"emitterType", 1},
                    {"maxParticles", 60},
                    {"duration", 1.0},
                    {"emissionRate", 60},
                    {"particleLifespan", 1.0},
                    {"particleLifespanVariance", 0.2},
                    {"angle", 0},
                    {"angleVariance", 360},
                    {"maxRadius", 70},
                    {"maxRadiusVariance", 10},
                    {"minRadius", 10},
                    {"rotatePerSecond", 240},
                    {"rotatePerSecondVariance", 30},
                    {"startParticleSize", 20},
                    {"startParticleSizeVariance", 6},
                    {"finishParticleSize", 6},
                    {"startColorRed", 0.6},
                    {"startColorGreen", 0.9},
                    {"startColorBlue", 1},
                    {"startColorAlpha", 1},
                    {"finishColorRed", 1},
                    {"finishColorGreen", 1},
                    {"finishColorBlue", 1},
                    {"finishColorAlpha", 0},
                    {"blendFuncSource", 770},
                    {"blendFuncDestination", 1}},
                   kParticleTexture);
}

}  // namespace

// There is no failure result for an unknown name, so a third effect needs its own branch here.
std::string particleDescription(const std::string& name) {
  return name == "right.plist" ? sparklePlist() : hintSwirlPlist();
}

void paintSparkle(Canvas& canvas) {
  cairo_t* cr = canvas.cr();
  const double w = canvas.width(), h = canvas.height();
  // Half the shorter side keeps the star inside a canvas that is not square: 64 by 32 gives r =
  // 16.
  const double r = std::min(w, h) / 2;
  cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
  // The colour stays white and only the alpha falls: with r = 32 it is 1 at the centre, 0.6 at 8
  // pixels and 0 at 32.
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0.25, 1, 1, 1, 0.6);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_set_source(cr, glow);
  // Paints the whole canvas; beyond r the gradient carries on its last stop, so the corners stay
  // clear only because that stop has alpha 0.
  cairo_paint(cr);
  // The context holds its own reference to its source, so ours can be dropped here.
  cairo_pattern_destroy(glow);
  // The star's four rays, thin and fading, so a sparkle glints rather than being a plain dot.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  for (int ray = 0; ray < 4; ++ray) {
    // Without the save and restore, each ray's shift and turn would add to the one before.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, ray * M_PI / 2);
    // One ray is a triangle with its base across the centre: for r = 32 the base is 7.68 wide and
    // the tip lies 30.4 out, just inside the glow's rim.
    cairo_move_to(cr, 0, -r * 0.12);
    cairo_line_to(cr, r * 0.95, 0);
    cairo_line_to(cr, 0, r * 0.12);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

}  // namespace pack
