#pragma once
// A frame's drawing, written down instead of drawn: the Director records each frame into one, and a
// backend that has nothing new to show (the list equals the one last presented) skips the redraw.
// Images are told apart by id, which is never reused, so a changed picture is always a change.

#include <cstdint>
#include <vector>

#include "engine/renderer.h"

namespace eng {

class DrawList : public Renderer {
 public:
  void beginFrame() override { commands_.clear(); }
  void drawImage(const Image& image, const Rect& dst, Color4B tint, BlendMode blend,
                 float rotationDegrees = 0) override;
  void fillRect(const Rect& dst, Color4B color) override;
  void endFrame() override {}

  // Draws the recorded frame, beginning and ending it. The images must still be alive.
  void replay(Renderer& renderer) const;
  bool sameAs(const DrawList& other) const;
  std::size_t size() const { return commands_.size(); }

 private:
  struct Command {
    const Image* image = nullptr;  // null: a filled rectangle
    std::uint64_t imageId = 0;
    Rect dst;
    Color4B color;
    BlendMode blend = BlendMode::Normal;
    float rotation = 0;
    bool operator==(const Command& o) const;
  };
  std::vector<Command> commands_;
};

}  // namespace eng
