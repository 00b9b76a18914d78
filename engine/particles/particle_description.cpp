/*
 * Turns the XML text of a particle plist into a ParticleDescription, with its embedded texture
 * unpacked to plain bytes. parseParticleDescription walks the key/value pairs and looks each
 * numeric name up in one table of setters, so a field is filled by data and not by a chain of
 * comparisons. Texture text is kept aside until the walk ends, then goes through decodeBase64 and
 * inflateMaybe in that order. Limits and the derived emission rate come last because they need the
 * final field values. Failures come back as nullopt, and the parser adds a reason when the caller
 * passed a string for it.
 */
#include "engine/particles/particle_description.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <type_traits>

namespace eng {

BlendMode ParticleDescription::blend() const {
  // Editors write additive glow as ONE or SRC_ALPHA over ONE; everything else looks close enough to
  // ordinary alpha blending that one Normal mode serves it.
  constexpr int kGlOne = 1, kGlSrcAlpha = 0x0302;
  if (blendDestination == kGlOne && (blendSource == kGlOne || blendSource == kGlSrcAlpha))
    return BlendMode::Additive;
  // The header's default pair, 0x0302 over 0x0303, ends here, so a file that names no blend
  // functions draws with Normal.
  return BlendMode::Normal;
}

namespace {

// Maps a character to its six-bit value: 'A' is 0, 'a' is 26, '9' is 61. The result -1 covers '='
// too, so the caller has to deal with padding before it asks.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// A fixed list instead of std::isspace, which depends on the locale and is undefined for a
// negative char, as bytes above 127 can be.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Tests only the two magic bytes; the rest of the header is left for inflate to accept or refuse.
bool looksGzip(const std::vector<std::uint8_t>& b) {
  return b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b;
}

// zlib has no magic number, so its header rules are tested: method 8, a window code of at most 7,
// and both bytes read as one big-endian number divisible by 31. For example 0x78 0x9c is 30876 =
// 31 * 996. A PNG starts with 0x89, whose low four bits are 9, so it is never taken for zlib.
bool looksZlib(const std::vector<std::uint8_t>& b) {
  if (b.size() < 2) return false;
  const unsigned cmf = b[0], flg = b[1];
  return (cmf & 0x0f) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

// A texture is a small picture; anything that inflates past this is damaged or hostile.
constexpr std::size_t kMaxInflatedBytes = 64u << 20;

}  // namespace

// Works as a bit queue: each symbol pushes six bits in, and a byte is taken off the top once eight
// are waiting. "TQ==" gives 19 and 16, together 1232 in twelve bits; shifted right by 4 that is
// 77, the letter M, and the four bits left over are dropped. Padding is optional and its length is
// not checked, so "TQ" decodes the same. Empty text gives an empty vector, not nullopt.
std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int bitCount = 0;
  int symbols = 0;  // alphabet characters in the current group of four
  bool padding = false;
  for (char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    // Data after padding means two streams were glued together or the text is damaged.
    if (padding) return std::nullopt;
    const int v = base64Value(c);
    if (v < 0) return std::nullopt;
    // Old bits run off the top of the unsigned value harmlessly: at most twelve are pending here,
    // and the mask below removes those already written out.
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    bitCount += 6;
    symbols = (symbols + 1) % 4;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xff));
    }
  }
  // One lone symbol in the last group carries fewer than eight bits: the text was cut.
  if (symbols == 1) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> inflateMaybe(const std::vector<std::uint8_t>& bytes) {
  // This test must come before inflateInit2, since plain image bytes fed to inflate would fail as
  // a bad header instead of passing through.
  if (!looksGzip(bytes) && !looksZlib(bytes)) return bytes;

  z_stream stream{};
  // 15 + 32: the largest window, with gzip or zlib framing detected from the header.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());

  std::vector<std::uint8_t> out;
  std::uint8_t chunk[16384];
  int status = Z_OK;
  // Each round refills the chunk and appends what inflate produced. A completely filled chunk goes
  // round again even with no input left, because zlib may still hold output.
  while (status == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    // Checked after each chunk, so the buffer passes the limit by at most 16 KiB before a small
    // input that expands enormously is stopped.
    if (out.size() > kMaxInflatedBytes) {
      status = Z_MEM_ERROR;
      break;
    }
    // No progress with input left over means the stream is cut short.
    if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
      status = Z_BUF_ERROR;
      break;
    }
  }
  // Both breaks and the normal end come through here, so zlib's internal state is released before
  // the result is judged.
  inflateEnd(&stream);
  // Only a stream that reached its end marker counts. Partial output is thrown away, and bytes
  // following the end of the stream are ignored.
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

namespace {

using NumberSetter = std::function<void(ParticleDescription&, float)>;

// Files are not trusted: a whole-number field clamps a huge value first, since converting an
// out-of-range float to int is undefined.
int toWhole(float v) {
  // Rounds to the nearest whole number, halves away from zero, so 2.5 becomes 3. The bounds fit a
  // 32-bit int; NaN would pass through the clamp, so callers rely on parseNumber having refused
  // it.
  return static_cast<int>(std::lround(std::clamp(v, -1e9f, 1e9f)));
}

// Builds a setter from a member pointer. The field's type picks the branch at compile time, so int
// fields are rounded and clamped while float fields take the value as it is.
template <class T>
NumberSetter into(T ParticleDescription::*field) {
  return [field](ParticleDescription& d, float v) {
    if constexpr (std::is_integral_v<T>) {
      d.*field = toWhole(v);
    } else {
      d.*field = v;
    }
  };
}
// Two member pointers are chained, first to the vector and then to its axis, so "gravityx" writes
// d.gravity.x alone and leaves y as it was.
NumberSetter intoVec(Vec2 ParticleDescription::*field, float Vec2::*axis) {
  return [field, axis](ParticleDescription& d, float v) { (d.*field).*axis = v; };
}
NumberSetter intoColor(ParticleColor ParticleDescription::*field, float ParticleColor::*channel) {
  return [field, channel](ParticleDescription& d, float v) { (d.*field).*channel = v; };
}

// The channel name follows the whole prefix, so "startColorVariance" yields
// "startColorVarianceRed", not "startColorRedVariance".
void addColorKeys(std::map<std::string, NumberSetter>& keys, const std::string& prefix,
                  ParticleColor ParticleDescription::*field) {
  keys[prefix + "Red"] = intoColor(field, &ParticleColor::r);
  keys[prefix + "Green"] = intoColor(field, &ParticleColor::g);
  keys[prefix + "Blue"] = intoColor(field, &ParticleColor::b);
  keys[prefix + "Alpha"] = intoColor(field, &ParticleColor::a);
}

const std::map<std::string, NumberSetter>& numberKeys() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. The
  // map's sorted order is also what particleDescriptionNumberKeys hands out.
  static const std::map<std::string, NumberSetter> keys = [] {
    using D = ParticleDescription;
    std::map<std::string, NumberSetter> k;
    k["emitterType"] = [](D& d, float v) {
      // The value is rounded before the comparison; anything that does not round to 1 counts as
      // Gravity.
      d.emitterType = toWhole(v) == 1 ? D::Emitter::Radial : D::Emitter::Gravity;
    };
    k["maxParticles"] = into(&D::maxParticles);
    k["duration"] = into(&D::duration);
    k["emissionRate"] = into(&D::emissionRate);
    k["particleLifespan"] = into(&D::life);
    k["particleLifespanVariance"] = into(&D::lifeVariance);
    k["angle"] = into(&D::angle);
    k["angleVariance"] = into(&D::angleVariance);
    k["speed"] = into(&D::speed);
    k["speedVariance"] = into(&D::speedVariance);
    k["gravityx"] = intoVec(&D::gravity, &Vec2::x);
    k["gravityy"] = intoVec(&D::gravity, &Vec2::y);
    k["radialAcceleration"] = into(&D::radialAcceleration);
    // Editors disagree on the spelling of the two variances; both are seen in the wild.
    k["radialAccelVariance"] = into(&D::radialAccelVariance);
    k["radialAccelerationVariance"] = into(&D::radialAccelVariance);
    k["tangentialAcceleration"] = into(&D::tangentialAcceleration);
    k["tangentialAccelVariance"] = into(&D::tangentialAccelVariance);
    k["tangentialAccelerationVariance"] = into(&D::tangentialAccelVariance);
    k["maxRadius"] = into(&D::maxRadius);
    k["maxRadiusVariance"] = into(&D::maxRadiusVariance);
    k["minRadius"] = into(&D::minRadius);
    k["minRadiusVariance"] = into(&D::minRadiusVariance);
    k["rotatePerSecond"] = into(&D::rotatePerSecond);
    k["rotatePerSecondVariance"] = into(&D::rotatePerSecondVariance);
    k["startParticleSize"] = into(&D::startSize);
    k["startParticleSizeVariance"] = into(&D::startSizeVariance);
    k["finishParticleSize"] = into(&D::finishSize);
    k["finishParticleSizeVariance"] = into(&D::finishSizeVariance);
    k["rotationStart"] = into(&D::rotationStart);
    k["rotationStartVariance"] = into(&D::rotationStartVariance);
    k["rotationEnd"] = into(&D::rotationEnd);
    k["rotationEndVariance"] = into(&D::rotationEndVariance);
    k["sourcePositionVariancex"] = intoVec(&D::sourcePositionVariance, &Vec2::x);
    k["sourcePositionVariancey"] = intoVec(&D::sourcePositionVariance, &Vec2::y);
    k["blendFuncSource"] = into(&D::blendSource);
    k["blendFuncDestination"] = into(&D::blendDestination);
    addColorKeys(k, "startColor", &D::startColor);
    addColorKeys(k, "startColorVariance", &D::startColorVariance);
    addColorKeys(k, "finishColor", &D::finishColor);
    addColorKeys(k, "finishColorVariance", &D::finishColorVariance);
    return k;
  }();
  return keys;
}

// Accepts plist booleans as 1 and 0 as well as numbers, also when they are written in a string
// element. On failure *out is left untouched.
bool parseNumber(const pugi::xml_node& value, float* out) {
  const std::string tag = value.name();
  if (tag == "true") {
    *out = 1;
    return true;
  }
  if (tag == "false") {
    *out = 0;
    return true;
  }
  if (tag != "real" && tag != "integer" && tag != "string") return false;
  const std::string text = value.child_value();
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  // Refuses text with no number at its start, including an empty element, as well as "inf", "nan"
  // and values out of range. The FLT_MAX test keeps the cast to float below defined.
  if (end == begin || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  while (*end && isSpace(*end)) ++end;
  // Only white space may follow the number: "0.5 " passes, "0.5px" does not.
  if (*end != '\0') return false;
  *out = static_cast<float>(v);
  return true;
}

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  // For text that is all white space b has reached e, so this returns an empty string.
  return s.substr(b, e - b);
}

void setError(std::string* error, const std::string& reason) {
  if (error) *error = reason;
}

}  // namespace

std::vector<std::string> particleDescriptionNumberKeys() {
  std::vector<std::string> keys;
  for (const auto& [key, setter] : numberKeys()) keys.push_back(key);
  return keys;
}

std::optional<ParticleDescription> parseParticleDescription(const std::string& xml, std::string* error) {
  pugi::xml_document doc;
  // Real plists carry a DOCTYPE line; pugixml skips it without fetching anything.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
  if (!parsed) {
    setError(error, std::string("not XML (") + parsed.description() + ")");
    return std::nullopt;
  }
  const pugi::xml_node plist = doc.document_element();
  // pugixml's default options drop comments and white space between elements, so the first child
  // is the dict even in an indented file. The key loop depends on the same thing when it takes a
  // key's next sibling as its value.
  const pugi::xml_node dict = plist.first_child();
  if (std::string(plist.name()) != "plist" || std::string(dict.name()) != "dict") {
    setError(error, "root is not a plist dict");
    return std::nullopt;
  }

  // Variances of colour are spreads, so an absent one means no spread, not the white of a colour.
  ParticleDescription d;
  // Set before the loop so that variance keys present in the file overwrite it channel by channel.
  d.startColorVariance = d.finishColorVariance = ParticleColor{0, 0, 0, 0};
  bool sawEmissionRate = false;
  std::string imageData;

  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    const std::string name = trimmed(key.child_value());
    const pugi::xml_node value = key.next_sibling();
    // Two keys in a row mean the first lost its value; going on would read the next key's name as
    // data.
    if (!value || std::string(value.name()) == "key") {
      setError(error, "key " + name + " has no value");
      return std::nullopt;
    }
    if (name == "textureFileName") {
      d.textureFileName = trimmed(value.child_value());
      continue;
    }
    if (name == "textureImageData") {
      // Left untrimmed, since decodeBase64 skips the line breaks and indentation inside the text.
      imageData = value.child_value();
      continue;
    }
    const auto setter = numberKeys().find(name);
    // Skipped before parseNumber, so an unknown key may hold an array, a dict or any text without
    // failing the file.
    if (setter == numberKeys().end()) continue;  // editor settings the engine has no use for
    float v = 0;
    if (!parseNumber(value, &v)) {
      setError(error, "value of " + name + " is not a number");
      return std::nullopt;
    }
    // A key that appears twice simply writes twice, so the last value wins.
    setter->second(d, v);
    // Remembers that the key was there, because an explicit 0 must stay 0 and cannot be told from
    // the default by its value.
    if (name == "emissionRate") sawEmissionRate = true;
  }

  if (d.maxParticles <= 0) {
    setError(error, "maxParticles must be above 0");
    return std::nullopt;
  }
  // Has to precede the derived rate below: 200000 particles with a life of 2 become 100000, and
  // the rate 50000 a second rather than 100000.
  d.maxParticles = std::min(d.maxParticles, ParticleDescription::kMaxParticlesLimit);
  // A blank element counts as no embedded image, which leaves textureFileName to supply the
  // texture.
  if (!trimmed(imageData).empty()) {
    auto packed = decodeBase64(imageData);
    if (!packed) {
      setError(error, "textureImageData is not base64");
      return std::nullopt;
    }
    auto image = inflateMaybe(*packed);
    if (!image) {
      setError(error, "textureImageData does not inflate");
      return std::nullopt;
    }
    d.textureImage = std::move(*image);
  }
  // Tests the decoded bytes, so image text that decodes to nothing, such as "==", still needs a
  // file name.
  if (d.textureImage.empty() && d.textureFileName.empty()) {
    setError(error, "no texture");
    return std::nullopt;
  }
  if (!sawEmissionRate) {
    // Editors leave the rate out and mean "keep the pool full": one life's worth of particles.
    d.emissionRate =
        d.life > 0 ? static_cast<float>(d.maxParticles) / d.life : static_cast<float>(d.maxParticles);
  }
  return d;
}

}  // namespace eng
