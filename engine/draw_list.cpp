/*
 * Records drawing calls as values, so a frame can be compared with another before it is sent to a
 * real renderer, or not sent at all.
 */
#include "engine/draw_list.h"

namespace eng {

void DrawList::drawImage(const Image& image, const Rect& dst, Color4B tint, BlendMode blend,
                         float rotationDegrees) {
  // The pointer is not owning, so the image must still exist when replay() runs.
  commands_.push_back({&image, image.id(), dst, tint, blend, rotationDegrees});
}

void DrawList::fillRect(const Rect& dst, Color4B color) {
  commands_.push_back({nullptr, 0, dst, color, BlendMode::Normal, 0});
}

void DrawList::replay(Renderer& renderer) const {
  renderer.beginFrame();
  for (const Command& c : commands_) {
    if (c.image) {
      renderer.drawImage(*c.image, c.dst, c.color, c.blend, c.rotation);
    } else {
      renderer.fillRect(c.dst, c.color);
    }
  }
  renderer.endFrame();
}

// Reads the stored ids and never the images themselves, so lists can be compared after an image is
// gone; the null test tells a fill from an image whose id is 0.
bool DrawList::Command::operator==(const Command& o) const {
  // Exact comparison on purpose: any movement at all, however small, is something to show.
  return imageId == o.imageId && (image == nullptr) == (o.image == nullptr) &&
         dst.origin.x == o.dst.origin.x && dst.origin.y == o.dst.origin.y &&
         dst.size.width == o.dst.size.width && dst.size.height == o.dst.size.height && color.r == o.color.r &&
         color.g == o.color.g && color.b == o.color.b && color.a == o.color.a && blend == o.blend &&
         rotation == o.rotation;
}

bool DrawList::sameAs(const DrawList& other) const {
  return commands_ == other.commands_;
}

}  // namespace eng
