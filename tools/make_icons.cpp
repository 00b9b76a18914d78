// Makes the desktop icon from a picture of the art pack, at the sizes of the hicolor icon theme, so
// the launcher always shows the art the game was built with. The picture is centred on a transparent
// square first: menu pictures are rarely square, and a stretched icon looks broken.
//
//   make_icons --source PNG --out DIR --name NAME SIZE...
//
// writes DIR/SIZExSIZE/apps/NAME.png for every SIZE. Exit code 0 when every icon was written, 1 on a
// usage error or a picture that could not be read or written.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Premultiplied RGBA in floats: averaging premultiplied colour keeps transparent pixels' colour
// from bleeding a dark fringe into the edge of the picture.
struct Pixel {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Picture {
  int side = 0;
  std::vector<Pixel> pixels;  // side * side, row by row
  const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * side + x]; }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

bool loadSquare(const std::string& path, Picture* out) {
  SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
  if (!loaded) {
    std::fprintf(stderr, "make_icons: cannot read %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) {
    std::fprintf(stderr, "make_icons: cannot convert %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  const int w = rgba->w, h = rgba->h;
  out->side = std::max(w, h);
  out->pixels.assign(static_cast<std::size_t>(out->side) * out->side, Pixel{});
  const int left = (out->side - w) / 2, top = (out->side - h) / 2;
  for (int y = 0; y < h; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = row + x * 4;
      const float a = p[3] / 255.0f;
      out->pixels[static_cast<std::size_t>(top + y) * out->side + left + x] = {
          p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    }
  }
  return true;
}

// Shrinking averages every source pixel an icon pixel covers, weighted by how much of it is covered,
// so small sizes stay smooth; growing (a small source picture) blends the four nearest pixels.
Pixel sample(const Picture& src, int size, int x, int y) {
  const float scale = static_cast<float>(src.side) / static_cast<float>(size);
  Pixel sum;
  if (scale >= 1.0f) {
    const float x0 = x * scale, x1 = x0 + scale, y0 = y * scale, y1 = y0 + scale;
    float total = 0;
    for (int sy = static_cast<int>(y0); sy < std::min(src.side, static_cast<int>(std::ceil(y1))); ++sy) {
      const float wy = std::min(y1, sy + 1.0f) - std::max(y0, static_cast<float>(sy));
      for (int sx = static_cast<int>(x0); sx < std::min(src.side, static_cast<int>(std::ceil(x1))); ++sx) {
        const float wx = std::min(x1, sx + 1.0f) - std::max(x0, static_cast<float>(sx));
        const Pixel& p = src.at(sx, sy);
        const float weight = wx * wy;
        sum.r += p.r * weight, sum.g += p.g * weight, sum.b += p.b * weight, sum.a += p.a * weight;
        total += weight;
      }
    }
    if (total > 0) sum.r /= total, sum.g /= total, sum.b /= total, sum.a /= total;
    return sum;
  }
  const float fx = std::clamp((x + 0.5f) * scale - 0.5f, 0.0f, src.side - 1.0f);
  const float fy = std::clamp((y + 0.5f) * scale - 0.5f, 0.0f, src.side - 1.0f);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const int jx = std::min(ix + 1, src.side - 1), jy = std::min(iy + 1, src.side - 1);
  const float tx = fx - ix, ty = fy - iy;
  auto mix = [](const Pixel& p, const Pixel& q, float t) {
    return Pixel{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  };
  return mix(mix(src.at(ix, iy), src.at(jx, iy), tx), mix(src.at(ix, jy), src.at(jx, jy), tx), ty);
}

std::uint8_t toByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool writeIcon(const Picture& src, int size, const fs::path& path) {
  SurfacePtr icon(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!icon) {
    std::fprintf(stderr, "make_icons: cannot make a %dx%d picture: %s\n", size, size, SDL_GetError());
    return false;
  }
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<std::uint8_t*>(icon->pixels) + static_cast<std::ptrdiff_t>(y) * icon->pitch;
    for (int x = 0; x < size; ++x) {
      const Pixel p = sample(src, size, x, y);
      const float unmultiply = p.a > 0 ? 1.0f / p.a : 0.0f;
      std::uint8_t* out = row + x * 4;
      out[0] = toByte(p.r * unmultiply);
      out[1] = toByte(p.g * unmultiply);
      out[2] = toByte(p.b * unmultiply);
      out[3] = toByte(p.a);
    }
  }
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (IMG_SavePNG(icon.get(), path.string().c_str()) != 0) {
    std::fprintf(stderr, "make_icons: cannot write %s: %s\n", path.string().c_str(), IMG_GetError());
    return false;
  }
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: make_icons --source PNG --out DIR --name NAME SIZE...\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, outDir, name;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--source" || arg == "--out" || arg == "--name") && i + 1 < argc) {
      (arg == "--source" ? source : arg == "--out" ? outDir : name) = argv[++i];
    } else if (const int size = std::atoi(arg.c_str()); size > 0 && size <= 1024) {
      sizes.push_back(size);
    } else {
      return usage();
    }
  }
  if (source.empty() || outDir.empty() || name.empty() || sizes.empty()) return usage();

  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "make_icons: no PNG support: %s\n", IMG_GetError());
    return 1;
  }
  Picture picture;
  bool ok = loadSquare(source, &picture);
  for (int size : sizes) {
    if (!ok) break;
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    ok = writeIcon(picture, size, fs::path(outDir) / dir / "apps" / (name + ".png"));
  }
  IMG_Quit();
  return ok ? 0 : 1;
}
