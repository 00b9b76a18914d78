#pragma once
// The SDL drawing backend, shared by the window and the headless app. Internal to engine/sdl and
// engine/headless: it is the one engine header that names an SDL type.
//
// World coordinates (origin bottom left) are flipped onto SDL's top-left output, and the output's
// logical size is set to the world size, so a window of another size shows the world letterboxed
// and the software renderer on a world-sized surface maps one world pixel to one output pixel.
//
// Textures are made the first time an image is drawn and kept in the image's texture slot, so each
// image is uploaded once and its texture goes when the image goes. A texture that outlives this
// renderer is left to SDL_DestroyRenderer (which frees every texture it made) instead of being
// destroyed twice. The SDL_Renderer is borrowed: destroy this object before the SDL_Renderer.
//
// Rotation is in degrees, clockwise on screen, around the centre of the destination rectangle.

#include <memory>

#include "engine/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

class SdlRenderer : public Renderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, Size worldSize);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void beginFrame() override;
  void drawImage(const Image& image, const Rect& dst, Color4B tint, BlendMode blend,
                 float rotationDegrees = 0) override;
  void fillRect(const Rect& dst, Color4B color) override;
  void endFrame() override;

  SDL_Renderer* sdlRenderer() const { return renderer_; }
  Size worldSize() const { return world_; }
  // How many images were uploaded as textures so far (each image at most once).
  int textureUploads() const { return uploads_; }

 private:
  SDL_Texture* textureFor(const Image& image);

  SDL_Renderer* renderer_;
  Size world_;
  // Lives exactly as long as this renderer; textures hold a weak reference to know whether it does.
  std::shared_ptr<int> alive_;
  int uploads_ = 0;
};

}  // namespace eng::sdl
