#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/log.h"

namespace eng::sdl {

namespace {

// What an image's texture slot holds: the texture and a way to tell whether the renderer that made
// it is still there (SDL_DestroyRenderer already freed the texture if it is not).
struct TextureHandle {
  TextureHandle(SDL_Texture* t, std::weak_ptr<int> r) : texture(t), renderer(std::move(r)) {}
  ~TextureHandle() {
    if (!renderer.expired()) SDL_DestroyTexture(texture);
  }
  TextureHandle(const TextureHandle&) = delete;
  TextureHandle& operator=(const TextureHandle&) = delete;

  SDL_Texture* texture;
  std::weak_ptr<int> renderer;
};

SDL_BlendMode sdlBlend(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size worldSize)
    : renderer_(renderer), world_(worldSize), alive_(std::make_shared<int>(0)) {
  const int w = static_cast<int>(std::lround(world_.width));
  const int h = static_cast<int>(std::lround(world_.height));
  if (SDL_RenderSetLogicalSize(renderer_, w, h) != 0) {
    logLine("renderer: cannot set the logical size %dx%d: %s", w, h, SDL_GetError());
  }
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::beginFrame() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::textureFor(const Image& image) {
  Image::TextureSlot& slot = image.textureSlot();
  if (slot.owner == this && slot.texture) {
    auto* handle = static_cast<TextureHandle*>(slot.texture.get());
    // A renderer that was destroyed and another one made at the same address must not reuse it.
    if (handle->renderer.lock() == alive_) return handle->texture;
  }
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image.width(), image.height());
  if (!texture) {
    logLine("renderer: cannot create a %dx%d texture: %s", image.width(), image.height(), SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, image.rgba().data(), image.width() * 4);
  slot.owner = this;
  slot.texture = std::make_shared<TextureHandle>(texture, alive_);
  ++uploads_;
  return texture;
}

void SdlRenderer::drawImage(const Image& image, const Rect& dst, Color4B tint, BlendMode blend,
                            float rotationDegrees) {
  if (tint.a == 0 || dst.size.width == 0 || dst.size.height == 0) return;
  SDL_Texture* texture = textureFor(image);
  if (!texture) return;

  const float w = dst.size.width, h = dst.size.height;
  const float left = w < 0 ? dst.origin.x + w : dst.origin.x;
  const float top = h < 0 ? dst.origin.y : dst.origin.y + h;
  const SDL_FRect out{left, world_.height - top, std::fabs(w), std::fabs(h)};
  // In world space a negative width mirrors left-right and a negative height top-bottom; the y flip
  // onto SDL's output keeps both meanings.
  const int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);

  SDL_SetTextureBlendMode(texture, sdlBlend(blend));
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &out, rotationDegrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::fillRect(const Rect& dst, Color4B color) {
  if (color.a == 0) return;
  const float w = dst.size.width, h = dst.size.height;
  const float left = w < 0 ? dst.origin.x + w : dst.origin.x;
  const float top = h < 0 ? dst.origin.y : dst.origin.y + h;
  const SDL_FRect out{left, world_.height - top, std::fabs(w), std::fabs(h)};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &out);
}

void SdlRenderer::endFrame() {
  SDL_RenderPresent(renderer_);
}

}  // namespace eng::sdl
