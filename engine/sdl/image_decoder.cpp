#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/sdl/sdl_services.h"
#include "engine/sdl/surface_image.h"

namespace eng::sdl {

namespace {

std::optional<Image> fromDecoded(SDL_Surface* decoded, std::string* error) {
  if (!decoded) {
    if (error) *error = IMG_GetError();
    return std::nullopt;
  }
  std::optional<Image> image = imageFromSurface(decoded, error);
  SDL_FreeSurface(decoded);
  return image;
}

class SdlImageDecoder : public ImageDecoder {
 public:
  // SDL_image sets up its PNG reader on first use without a lock; doing it here, on the thread that
  // makes the decoder, lets worker threads decode side by side.
  SdlImageDecoder() { IMG_Init(IMG_INIT_PNG); }

  std::optional<Image> decodeFile(const std::string& path, std::string* error) override {
    return fromDecoded(IMG_Load(path.c_str()), error);
  }

  std::optional<Image> decodeMemory(const std::vector<std::uint8_t>& bytes, std::string* error) override {
    if (bytes.empty()) {
      if (error) *error = "no image data";
      return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
      if (error) *error = SDL_GetError();
      return std::nullopt;
    }
    return fromDecoded(IMG_Load_RW(rw, 1), error);
  }
};

}  // namespace

std::unique_ptr<ImageDecoder> makeImageDecoder() {
  return std::make_unique<SdlImageDecoder>();
}

}  // namespace eng::sdl
