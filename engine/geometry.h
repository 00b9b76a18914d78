#pragma once
// Plain value types shared by every part of the engine. World coordinates are pixels with the
// origin at the bottom left; view coordinates (what a window reports) have the origin at the top left.

#include <cstdint>

namespace eng {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
  friend bool operator!=(Vec2 a, Vec2 b) { return !(a == b); }
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
};

struct Size {
  float width = 0;
  float height = 0;
  friend bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }
};

// An axis-aligned rectangle; origin is the bottom-left corner. Both tests count the edges as inside,
// so a point on the border is contained and two rectangles that only touch intersect.
struct Rect {
  Vec2 origin;
  Size size;

  float minX() const { return origin.x; }
  float minY() const { return origin.y; }
  float maxX() const { return origin.x + size.width; }
  float maxY() const { return origin.y + size.height; }
  bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  bool intersectsRect(const Rect& o) const {
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
  }
};

struct Color3B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  friend bool operator==(Color3B a, Color3B c) { return a.r == c.r && a.g == c.g && a.b == c.b; }
};

struct Color4B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
};

}  // namespace eng
