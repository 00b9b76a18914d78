#include "engine/label.h"

#include "engine/font.h"
#include "engine/renderer.h"

namespace eng {

Label::Label(FontRasterizer& fonts, const std::string& text, const std::string& fontFamily, float fontSize)
    : fonts_(fonts), text_(text), family_(fontFamily), size_(fontSize) {
  rasterise();
}

void Label::setString(const std::string& text) {
  if (text == text_ && image_) return;
  text_ = text;
  rasterise();
}

void Label::setTextColor(Color3B c) {
  setColor(c);
  if (!(c == rasterisedColor_)) rasterise();
}

void Label::rasterise() {
  rasterisedColor_ = color();
  image_ = fonts_.renderText(text_, family_, size_, rasterisedColor_);
  if (image_) {
    setContentSize({static_cast<float>(image_->width()), static_cast<float>(image_->height())});
  } else {
    setContentSize({0, 0});
  }
}

void Label::draw(RenderContext& context, const Transform& world) {
  // Node::setColor is not virtual, so a colour set through it is picked up here, at the last moment.
  if (!(color() == rasterisedColor_)) rasterise();
  if (!image_) return;
  const Size content = contentSize();
  const Rect dst{world.apply({0, 0}), {content.width * world.sx, content.height * world.sy}};
  // The colour is already in the pixels; tinting again would darken every colour but white.
  context.renderer().drawImage(*image_, dst, {255, 255, 255, opacity()}, BlendMode::Normal);
}

}  // namespace eng
