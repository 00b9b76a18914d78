#pragma once
// A line of text. The font size is in pixels before the node's scale; the content size is the size of
// the rendered text, so labels are placed and hit-tested like sprites (anchor at the centre).

#include <memory>
#include <string>

#include "engine/node.h"

namespace eng {

class FontRasterizer;

class Label : public Node {
 public:
  Label(FontRasterizer& fonts, const std::string& text, const std::string& fontFamily, float fontSize);
  static std::unique_ptr<Label> create(FontRasterizer& fonts, const std::string& text,
                                       const std::string& fontFamily, float fontSize) {
    return std::make_unique<Label>(fonts, text, fontFamily, fontSize);
  }
  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  const std::string& fontFamily() const { return family_; }
  float fontSize() const { return size_; }
  // The text colour (the node colour of a label). The text is rendered in it rather than tinted; a
  // colour set through Node::setColor is rendered at the next draw.
  void setTextColor(Color3B c);
  Color3B textColor() const { return color(); }

  void draw(RenderContext& context, const Transform& world) override;

 private:
  void rasterise();
  FontRasterizer& fonts_;
  std::string text_, family_;
  float size_;
  std::shared_ptr<const Image> image_;
  Color3B rasterisedColor_;  // the colour the current image was rendered in
};

}  // namespace eng
