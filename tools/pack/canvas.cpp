/*
 * Pairs a cairo image surface with a context that draws on it, and encodes the finished drawing as
 * PNG in memory. Cairo delivers the encoded data in pieces, which the callback appends to one
 * vector.
 */
#include "canvas.h"

namespace pack {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_.get())) {}

Bytes Canvas::png() const {
  Bytes bytes;
  cairo_surface_flush(surface_.get());
  cairo_surface_write_to_png_stream(
      surface_.get(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<Bytes*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  return bytes;
}

}  // namespace pack
