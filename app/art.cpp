/*
 * Paints the game's textures and sprites from their names, using shape formulas instead of image
 * files. paintTexture and paintSprite match the name, set up a Painter, then either stack filled
 * shapes from back to front or compute every pixel, and return the result as 8-bit Pixels. Shapes
 * are distance functions, negative inside, which the Painter turns into soft-edged coverage. A
 * number at the end of a name selects colours and patterns by arithmetic and an integer hash, with
 * no clock or random generator, so that look is repeatable. Names neither function knows give an
 * empty result.
 */
#include "app/art.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/kits.h"

namespace sky {

// Reads the number that follows a prefix: "disc_skin_12" after "disc_skin_" gives 12. The bare
// prefix, trailing letters and negative numbers give nothing. The limit of four characters keeps
// the result at 9999 or below, so callers can multiply an index without overflowing an int.
std::optional<int> indexAfter(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 4) return std::nullopt;
  int v = -1;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || p != digits.data() + digits.size() || v < 0) return std::nullopt;
  return v;
}

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// --- colours
vec3 hsv(float h, float s, float v) {
  // Only the fraction of the hue counts, so callers may pass growing sums: 1.63 is the same hue as
  // 0.63.
  h = h - std::floor(h);
  // Each channel is a clamped triangle wave, shifted by a third of the circle. For h = 1/3 the
  // fractions are 1/3, 0 and 2/3, which become 0, 2 and 0 before the clamp and 0, 1, 0 after it:
  // pure green.
  const vec3 k = glm::clamp(glm::abs(glm::fract(vec3(h) + vec3(1.0f, 2.0f / 3, 1.0f / 3)) * 6.0f - 3.0f) - 1.0f,
                            vec3(0.0f), vec3(1.0f));
  return v * glm::mix(vec3(1.0f), k, s);
}
vec4 rgba(vec3 c, float a = 1) { return {c, a}; }
vec4 hex(uint32_t v, float a = 1) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}
// Scrambles the bits so that neighbouring inputs give unrelated outputs. Zero stays zero, so index
// 0 gets the low end of any range built on it.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// Keeps 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1.
float hash01(uint32_t x) { return (hash(x) & 0xffffff) / 16777216.0f; }

// --- signed distances (negative inside), in picture units where the picture spans [0,1] x [0,1], y down
float sdCircle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// half is the full half-extent, rounding included: the box is shrunk by r and the distance then
// reduced by r, so a larger radius rounds the corners without making the box bigger. r should not
// exceed the smaller half-extent.
float sdBox(vec2 p, vec2 c, vec2 half, float r = 0) {
  const vec2 q = glm::abs(p - c) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// Projects p onto the line and clamps to its ends, which gives a stroke with round caps and
// half-width r. a and b must differ, since their squared distance is the divisor.
float sdSegment(vec2 p, vec2 a, vec2 b, float r) {
  const vec2 pa = p - a, ba = b - a;
  const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}
// Keeps the smallest squared distance to any edge and takes one root at the end. The sign flips at
// each edge crossed by a horizontal ray from p, so an odd number of crossings means inside,
// whichever way the points wind. The list must not be empty, and neighbouring points must differ;
// the last point is joined to the first.
float sdPolygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // One comparison includes equality and the other does not, so a ray through a corner shared by
    // two edges does not count it twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Alternates outer and inner corners, 36 degrees apart for five points. It starts at minus 90
// degrees, which is straight up because y grows downwards.
std::vector<vec2> starPoints(vec2 c, float outer, float inner, int points = 5) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = glm::pi<float>() * i / points - glm::half_pi<float>();
    const float r = i % 2 ? inner : outer;
    v.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

// A canvas of float colours that starts fully transparent. Colours are held unmultiplied by alpha
// until done() converts them, so fills can be blended one over another; call order is stacking
// order, the last on top.
class Painter {
 public:
  Painter(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, vec4(0.0f)) {}
  int width() const { return w_; }

  using Sdf = std::function<float(vec2)>;
  using Paint = std::function<vec4(vec2)>;
  // Paints the shape over what is there, with a one-pixel soft edge.
  void fill(const Sdf& sdf, const Paint& paint) {
    const float aa = 1.0f / w_;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Samples the pixel's centre and measures y in units of the width, so circles stay round
        // on any canvas. On a 128 by 176 picture y runs to 1.375, and its middle is near 0.69.
        const vec2 p{(x + 0.5f) / w_, (y + 0.5f) / h_ * (static_cast<float>(h_) / w_)};
        const float d = sdf(p);
        if (d > aa) continue;
        // Coverage is one half on the outline, full half a pixel inside and zero half a pixel
        // outside. The skip above saves calling the paint function for pixels well clear of the
        // shape.
        const float cov = glm::clamp(0.5f - d / aa, 0.0f, 1.0f);
        vec4 c = paint(p);
        c.a *= cov;
        vec4& dst = px_[static_cast<size_t>(y) * w_ + x];
        // The usual "over" blend for unmultiplied colours: the weighted sum has to be divided by
        // the new alpha. The test that follows keeps a fully transparent result from dividing by
        // zero. White at alpha 0.5 over opaque black gives grey 0.5 at alpha 1.
        const float a = c.a + dst.a * (1 - c.a);
        if (a <= 0) continue;
        dst = vec4((vec3(c) * c.a + vec3(dst) * dst.a * (1 - c.a)) / a, a);
      }
  }
  void fill(const Sdf& sdf, vec4 colour) {
    fill(sdf, [colour](vec2) { return colour; });
  }
  // Every pixel by a function of its position (textures).
  void each(const std::function<vec4(vec2)>& f) {
    // Overwrites instead of blending, and here y spans 0 to 1 whatever the canvas shape, unlike in
    // fill. On a canvas that is not square the two coordinate systems therefore differ.
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) px_[static_cast<size_t>(y) * w_ + x] = f({(x + 0.5f) / w_, (y + 0.5f) / h_});
  }
  // Multiplies colour by alpha on the way out and rounds to the nearest byte: white at alpha 0.5
  // becomes 128 in all four channels. Clamping first keeps colours brighter than 1 from
  // overflowing a byte. repeat is passed on for pictures meant to tile.
  Pixels done(bool repeat = false) const {
    Pixels out{w_, h_, std::vector<uint8_t>(px_.size() * 4), repeat};
    for (size_t i = 0; i < px_.size(); ++i) {
      const vec4 c = glm::clamp(px_[i], vec4(0.0f), vec4(1.0f));
      out.rgba[i * 4 + 0] = static_cast<uint8_t>(c.r * c.a * 255 + 0.5f);
      out.rgba[i * 4 + 1] = static_cast<uint8_t>(c.g * c.a * 255 + 0.5f);
      out.rgba[i * 4 + 2] = static_cast<uint8_t>(c.b * c.a * 255 + 0.5f);
      out.rgba[i * 4 + 3] = static_cast<uint8_t>(c.a * 255 + 0.5f);
    }
    return out;
  }

 private:
  int w_, h_;
  std::vector<vec4> px_;
};

// A soft drop shadow and a top highlight make flat shapes read as buttons and objects.
vec4 shade(vec4 base, vec2 p, float top, float bottom, float amount = 0.25f) {
  // t goes from 0 at top to 1 at bottom and is clamped outside them; the small floor avoids
  // dividing by zero. With amount 0.25 a channel of 0.4 runs from 0.5 down to 0.3. Alpha is left
  // as it was.
  const float t = glm::clamp((p.y - top) / std::max(bottom - top, 1e-3f), 0.0f, 1.0f);
  return {glm::mix(glm::min(vec3(base) * (1 + amount), vec3(1.0f)), vec3(base) * (1 - amount), t), base.a};
}

// Seven-segment digits, for jersey numbers: a digit in the box (x0, y0)-(x1, y1).
float sdDigit(vec2 p, int digit, vec2 a, vec2 b, float thick) {
  // Bit s of a row switches on the stroke in ends[s], so the two tables must keep the same order.
  static const uint8_t segs[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const float xm0 = a.x, xm1 = b.x, y0 = a.y, y1 = (a.y + b.y) / 2, y2 = b.y;
  const vec2 ends[7][2] = {{{xm0, y0}, {xm1, y0}}, {{xm1, y0}, {xm1, y1}}, {{xm1, y1}, {xm1, y2}}, {{xm0, y2}, {xm1, y2}},
                           {{xm0, y1}, {xm0, y2}}, {{xm0, y0}, {xm0, y1}}, {{xm0, y1}, {xm1, y1}}};
  float d = 1e9f;
  // The smallest distance joins the lit strokes into one shape. The strokes are centred on the
  // box's lines, so the digit reaches beyond the box by thick on each side.
  for (int s = 0; s < 7; ++s)
    if (segs[digit % 10] & (1 << s)) d = std::min(d, sdSegment(p, ends[s][0], ends[s][1], thick));
  return d;
}

}  // namespace

// away matters only for opponents; a team look ignores it.
JerseyLook jerseyLook(bool opponent, int index, bool away) {
  const kits::Kit k = opponent ? kits::opponent(index, away) : kits::team(index);
  return {k.main, k.second, k.pattern};
}

namespace {

// u runs round the body from the front (0) through the back (0.5); v up from the hips (0) to the neck (1).
vec4 jerseyPixel(const JerseyLook& look, vec2 uv, int number) {
  // Picture rows run downwards while v runs up the body, hence the flip.
  const float u = uv.x, v = 1 - uv.y;
  const vec3 a = look.main, b = look.second;
  vec3 c = a;
  // A pattern outside 1 to 6 leaves the plain main colour.
  switch (look.pattern) {
    // Sixteen bands, an even count, so u = 0 starts in one colour and u = 1 ends in the other and
    // the stripes stay regular across the seam.
    case 1: c = std::fmod(u * 16.0f, 2.0f) < 1.0f ? a : b; break;              // vertical stripes
    case 2: c = std::fmod(v * 7.0f, 2.0f) < 1.0f ? a : b; break;               // hoops
    case 3: c = (u < 0.25f || u > 0.75f) ? a : b; break;                       // halves, front and back
    case 4: c = std::abs(std::fmod(u * 2.0f + v * 0.6f + 0.2f, 1.0f) - 0.5f) < 0.1f ? b : a; break;  // sash
    // A bent band: it sits at v = 0.6 on the sides (u = 0.25 and 0.75) and rises to 0.725 at the
    // middle of the front and of the back.
    case 5: c = std::abs(v - 0.6f - 0.25f * std::abs(std::fmod(u * 2, 1.0f) - 0.5f)) < 0.06f ? b : a; break;
    case 6: c = std::abs(std::fmod(u * 4.0f, 1.0f) - 0.5f) < 0.08f ? b : a; break;  // side panels
    default: break;
  }
  // Collar and hem come after the pattern because they replace it.
  if (v > 0.9f) c = b;                          // collar
  if (v < 0.06f) c = glm::mix(a, b, 0.5f);      // hem
  // The number on the back, in the colour that stands out from the shirt there.
  const vec2 q{1 - u, 1 - v};  // u grows to the left of someone looking at the back
  // Two digits sit either side of the middle of the back, 0.5, and a single one is centred there.
  // sdDigit takes its digit modulo ten, so 123 shows as 23.
  const int tens = number / 10, ones = number % 10;
  float d = 1e9f;
  const float th = 0.022f;
  if (tens > 0) {
    d = std::min(d, sdDigit(q, tens, {0.4f, 0.25f}, {0.47f, 0.55f}, th));
    d = std::min(d, sdDigit(q, ones, {0.53f, 0.25f}, {0.6f, 0.55f}, th));
  } else {
    d = sdDigit(q, ones, {0.46f, 0.25f}, {0.54f, 0.55f}, th);
  }
  // Decided pixel by pixel against the shirt colour already chosen: where that is close to the
  // second colour the number takes the main one, elsewhere the second. On a striped shirt the
  // digits change colour with the stripes.
  if (d < 0) c = glm::length(c - b) < 0.2f ? a : b;
  // Woven fabric.
  const float weave = 0.97f + 0.03f * std::sin(uv.x * 700.0f) * std::sin(uv.y * 700.0f);
  // The weave factor lies between 0.94 and 1, so it can darken the cloth but never push a colour
  // above its value.
  return {c * weave, 1};
}

Pixels jerseyTexture(const JerseyLook& look, int number) {
  Painter p(128, 128);
  p.each([&](vec2 uv) { return jerseyPixel(look, uv, number); });
  return p.done(true);
}

// The look of a shop item, shared by clothTexture and paintItemIcon so that the worn item and its
// icon agree. Each index moves the hue by 0.618034 of the circle, the golden ratio step, which
// keeps neighbours apart: for kind 0 the hues go 0, 0.618, 0.236. Odd indexes get a near-white
// second colour, even ones a dark opposite hue. The pattern repeats every seven items.
JerseyLook itemLook(int kind, int index) {
  const float h = 0.07f * kind + index * 0.618034f;
  return {hsv(h, 0.65f, 0.85f - 0.25f * hash01(index + kind * 31)), index % 2 ? vec3(0.97f) : hsv(h + 0.5f, 0.7f, 0.3f),
          index % 7};
}

// Maps the unit square to -1 to 1, so r is 1 at the disc's edge and more in the corners. The two
// colours lie half the hue circle apart. The eight patterns repeat, but the hue moves on with i,
// so disc 8 has disc 0's pattern in other colours.
vec4 discPattern(int i, vec2 uv) {
  const vec2 q = (uv - 0.5f) * 2.0f;
  const float r = glm::length(q), a = std::atan2(q.y, q.x);
  const vec3 c1 = hsv(0.13f + i * 0.618034f, 0.85f, 0.95f), c2 = hsv(0.63f + i * 0.618034f, 0.7f, 0.5f + 0.4f * hash01(i));
  vec3 c = c1;
  switch (i % 8) {
    case 0: c = r > 0.78f ? c2 : c1; break;
    case 1: c = std::fmod(r * 5.0f, 2.0f) < 1.0f ? c1 : c2; break;                                     // bullseye
    // Adding 10 keeps the argument positive; fmod keeps the sign of a negative one, which would
    // always fall below 0.5. The angle is multiplied by a whole number, 6, so the arms meet where
    // it jumps from pi to minus pi: -3 and 3 are six whole turns apart.
    case 2: c = std::fmod(a / glm::two_pi<float>() * 6 + r * 2.5f + 10, 1.0f) < 0.5f ? c1 : c2; break;  // spiral
    case 3: c = sdPolygon(q, starPoints({0, 0}, 0.8f, 0.35f)) < 0 ? c2 : c1; break;                   // star
    case 4: c = std::fmod(q.x * 3 + 10, 1.0f) < 0.5f ? c1 : c2; break;                                 // stripes
    // The offset of 10 also keeps the sum of the two floors positive, so the remainder is 0 or 1
    // and the squares alternate evenly through the centre.
    case 5: c = (static_cast<int>(std::floor(q.x * 3 + 10) + std::floor(q.y * 3 + 10)) % 2) ? c1 : c2; break;
    case 6: c = std::fmod(a / glm::two_pi<float>() * 8 + 10, 1.0f) < 0.5f ? c1 : c2; break;            // sunburst
    default: c = glm::mix(c1, c2, glm::clamp(r * r + 0.3f * std::sin(a * 3 + r * 6), 0.0f, 1.0f)); break;
  }
  // Drawn over every pattern, between r = 0.87 and 0.93.
  if (std::abs(r - 0.9f) < 0.03f) c = glm::mix(c, vec3(1.0f), 0.6f);  // rim line
  return {c, 1};
}

// The position in kinds is the kind number that itemLook expects, so the order must match the one
// paintItemIcon uses. Shirts reuse the jersey painter and carry their index plus one as number, so
// "shirt_4" shows a 5.
std::optional<Pixels> clothTexture(std::string_view name) {
  static const char* kinds[] = {"shirt_", "trouser_", "cap_", "gloves_", "shoes_"};
  for (int k = 0; k < 5; ++k)
    if (auto i = indexAfter(name, kinds[k])) {
      const JerseyLook look = itemLook(k, *i);
      if (k == 0) return jerseyTexture(look, *i + 1);
      Painter p(64, 64);
      p.each([&](vec2 uv) {
        // Four thin upright stripes, each 0.03 of the width. Caps, kind 2, are left plain.
        const bool stripe = std::abs(std::fmod(uv.x * 4.0f, 1.0f) - 0.5f) < 0.06f;
        return vec4(stripe && k != 2 ? look.second : look.main, 1.0f);
      });
      return p.done(true);
    }
  return std::nullopt;
}

// The plain fabric of a shop item worn on a team-mate ("cloth_<category>"): near white, so the
// item's colour tints it, with a weave fine enough not to shimmer and a few darker seams or ribs
// that show the cut. Unknown categories have no fabric.
std::optional<Pixels> fabricTexture(std::string_view name) {
  static const char* kinds[] = {"cloth_shirt", "cloth_trouser", "cloth_cap", "cloth_gloves", "cloth_shoes"};
  // Only exact names match, with no index after them; the position found is the case number in the
  // switch below.
  const auto* it = std::find(std::begin(kinds), std::end(kinds), name);
  if (it == std::end(kinds)) return std::nullopt;
  const int kind = static_cast<int>(it - std::begin(kinds));
  Painter p(64, 64);
  p.each([kind](vec2 uv) {
    // Plain weave: alternate threads over and under, one texel each, with a little yarn noise.
    const int x = static_cast<int>(uv.x * 64), y = static_cast<int>(uv.y * 64);
    // Every other texel is 0.04 darker, and the hash takes off up to 0.03 more. Adding kind to the
    // key gives each fabric its own noise.
    float v = ((x + y) % 2 ? 0.96f : 1.0f) - 0.03f * hash01(static_cast<uint32_t>(y * 64 + x) * 7 + kind);
    const float seam = 0.035f;
    switch (kind) {
      case 0: v -= std::abs(std::fmod(uv.x * 2.0f, 1.0f) - 0.5f) < seam ? 0.12f : 0.0f; break;  // side seams
      // Each row shifts the dark pair of texels sideways by two, which turns it into a diagonal
      // rib.
      case 1: v -= ((x + 2 * y) % 6 < 2) ? 0.05f : 0.0f; break;                                // denim twill
      case 2: v -= std::abs(std::fmod(uv.x * 6.0f, 1.0f) - 0.5f) < seam * 3 ? 0.12f : 0.0f; break;  // panels
      case 3: v -= (x % 4 == 0) ? 0.07f : 0.0f; break;                                          // knit ribs
      default: v -= (uv.y < 0.12f || (x % 8 == 0 && y % 8 == 0)) ? 0.15f : 0.0f; break;  // sole edge, eyelets
    }
    return vec4(vec3(v), 1.0f);
  });
  return p.done(true);
}

// --- sprite pieces
void roundPanel(Painter& p, vec4 colour, float radius, float inset = 0.03f) {
  // The shadow goes first, slightly lower than the panel, so only its lower rim shows.
  p.fill([=](vec2 q) { return sdBox(q, {0.5f, 0.5f + inset * 0.3f}, vec2(0.5f - inset), radius); }, vec4(0, 0, 0, 0.25f));
  p.fill([=](vec2 q) { return sdBox(q, {0.5f, 0.5f}, vec2(0.5f - inset), radius); },
         [=](vec2 q) { return shade(colour, q, 0.0f, 1.0f, 0.12f); });
}

// The hook is eleven points from 200 to 450 degrees. With y pointing down that starts at the left,
// passes over the top and the right and ends at the bottom centre, from where one more point adds
// the short stem.
void questionMark(Painter& p, vec2 c, float s, vec4 colour) {
  std::vector<vec2> arc;
  for (int k = 0; k <= 10; ++k) {
    const float a = glm::radians(200.0f + 250.0f * k / 10);
    arc.push_back(c + vec2(std::cos(a), std::sin(a)) * s * 0.3f + vec2(0, -s * 0.15f));
  }
  arc.push_back(c + vec2(0, s * 0.2f));
  p.fill(
      [=](vec2 q) {
        // The strokes and the dot are joined into one shape and painted in a single fill, so a
        // translucent colour would not build up where strokes overlap.
        float d = 1e9f;
        for (size_t k = 0; k + 1 < arc.size(); ++k) d = std::min(d, sdSegment(q, arc[k], arc[k + 1], s * 0.08f));
        return std::min(d, sdCircle(q, c + vec2(0, s * 0.42f), s * 0.09f));
      },
      colour);
}

// When locked, the metal passed in is ignored for a fixed grey and the star is left off.
void trophy(Painter& p, vec3 metal, bool locked) {
  const vec4 m = locked ? vec4(0.35f, 0.35f, 0.4f, 1) : rgba(metal);
  auto metalPaint = [=](vec2 q) {
    // A bright vertical streak centred on x = 0.38: the factor is 1.35 there and falls to 0.75
    // away from it, with the result capped at full brightness.
    const float light = 0.75f + 0.6f * std::exp(-std::pow((q.x - 0.38f) * 8.0f, 2.0f));
    return vec4(glm::min(vec3(m) * light, vec3(1.0f)), 1.0f);
  };
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.88f}, {0.24f, 0.06f}, 0.02f); }, locked ? m : hex(0x3f2a1d));
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.78f}, {0.16f, 0.05f}, 0.02f); }, metalPaint);
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.66f}, {0.04f, 0.09f}); }, metalPaint);
  // Taking the absolute distance and subtracting 0.03 turns a circle into a ring, here from radius
  // 0.07 to 0.13. The handles come before the bowl so that it covers their inner parts.
  for (float s : {-1.0f, 1.0f})
    p.fill([s](vec2 q) { return std::abs(sdCircle(q, {0.5f + s * 0.25f, 0.35f}, 0.1f)) - 0.03f; }, metalPaint);
  // The larger of one distance and the negative of another cuts the second shape out of the first.
  // Here the box removes the circle above y = 0.14, leaving a flat rim.
  p.fill(
      [](vec2 q) { return std::max(sdCircle(q, {0.5f, 0.25f}, 0.3f), -sdBox(q, {0.5f, 0.0f}, {0.5f, 0.14f})); },
      metalPaint);
  if (!locked) p.fill([](vec2 q) { return sdPolygon(q, starPoints({0.5f, 0.36f}, 0.1f, 0.045f)); }, vec4(1, 1, 1, 0.85f));
}

void chest(Painter& p, bool open) {
  const vec4 wood = hex(0x8b5a2b), band = hex(0xf2c14e), dark = hex(0x4a2c13);
  // The lid depends on the state, the body below does not. An open chest is built from the back: a
  // glow that fades from alpha 0.5 to nothing at its edge, the raised lid, then the bright strip,
  // whose lower part the body covers.
  if (open) {
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.45f}, 0.42f); },
           [](vec2 q) { return vec4(1.0f, 0.9f, 0.4f, 0.5f * glm::clamp(1 - glm::length(q - vec2(0.5f, 0.45f)) / 0.42f, 0.0f, 1.0f)); });
    p.fill([](vec2 q) { return sdPolygon(q, {{0.14f, 0.4f}, {0.86f, 0.4f}, {0.8f, 0.14f}, {0.2f, 0.14f}}); },
           [=](vec2 q) { return shade(wood, q, 0.14f, 0.4f); });
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.47f}, {0.33f, 0.05f}); }, hex(0xffe680));
  } else {
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.38f}, {0.38f, 0.14f}, 0.12f); }, [=](vec2 q) { return shade(wood, q, 0.24f, 0.52f); });
  }
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.68f}, {0.38f, 0.2f}, 0.03f); }, [=](vec2 q) { return shade(wood, q, 0.48f, 0.88f); });
  // On a closed chest the bands run from 0.22 to 0.88, over lid and body; on an open one they
  // start at 0.48 and stay on the body.
  for (float x : {0.22f, 0.78f}) p.fill([x, open](vec2 q) { return sdBox(q, {x, open ? 0.68f : 0.55f}, {0.04f, open ? 0.2f : 0.33f}); }, band);
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.5f}, {0.38f, 0.025f}); }, dark);
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.53f}, {0.07f, 0.08f}, 0.02f); }, band);
  p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.53f}, 0.02f); }, dark);
}

// Draws white shapes on the empty canvas. An unknown name draws nothing at all, and paintSprite
// relies on that to reject it, so a new icon needs only a branch here.
void iconGlyph(Painter& p, std::string_view name) {
  const vec4 w(1.0f);
  auto seg = [&](vec2 a, vec2 b, float r) { p.fill([=](vec2 q) { return sdSegment(q, a, b, r); }, w); };
  auto poly = [&](std::vector<vec2> v) { p.fill([v](vec2 q) { return sdPolygon(q, v); }, w); };
  if (name == "icon_play") poly({{0.32f, 0.2f}, {0.8f, 0.5f}, {0.32f, 0.8f}});
  else if (name == "icon_hand") {
    // A hand seen from its back, the index finger pointing up: the finger that presses and drags.
    seg({0.4f, 0.16f}, {0.4f, 0.58f}, 0.085f);
    seg({0.54f, 0.44f}, {0.54f, 0.62f}, 0.08f);
    seg({0.67f, 0.48f}, {0.67f, 0.64f}, 0.075f);
    seg({0.79f, 0.53f}, {0.79f, 0.66f}, 0.065f);
    p.fill([](vec2 q) { return sdBox(q, {0.58f, 0.72f}, {0.24f, 0.15f}, 0.1f); }, w);
    seg({0.35f, 0.74f}, {0.22f, 0.55f}, 0.07f);
  }
  else if (name == "icon_back" || name == "icon_next") {
    // One arrow serves both directions: x() mirrors about the middle when s is -1, taking 0.25 to
    // 0.75.
    const float s = name == "icon_back" ? 1.0f : -1.0f;
    auto x = [s](float v) { return 0.5f + s * (v - 0.5f); };
    seg({x(0.25f), 0.5f}, {x(0.78f), 0.5f}, 0.06f);
    seg({x(0.25f), 0.5f}, {x(0.5f), 0.25f}, 0.06f);
    seg({x(0.25f), 0.5f}, {x(0.5f), 0.75f}, 0.06f);
  } else if (name == "icon_close") {
    seg({0.25f, 0.25f}, {0.75f, 0.75f}, 0.07f);
    seg({0.75f, 0.25f}, {0.25f, 0.75f}, 0.07f);
  } else if (name == "icon_settings") {
    p.fill([](vec2 q) {
      const vec2 d = q - vec2(0.5f);
      const float a = std::atan2(d.y, d.x);
      // Scaling the cosine by 3 before clamping flattens the wave into eight teeth, with the
      // radius switching between 0.24 and 0.36. The next line cuts out a hub of radius 0.12.
      const float teeth = 0.3f + 0.06f * glm::clamp(std::cos(a * 8) * 3.0f, -1.0f, 1.0f);
      return std::max(glm::length(d) - teeth, -(glm::length(d) - 0.12f));
    }, w);
  } else if (name == "icon_sound_on" || name == "icon_sound_off") {
    poly({{0.15f, 0.4f}, {0.3f, 0.4f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.6f}, {0.15f, 0.6f}});
    if (name == "icon_sound_on") {
      for (float r : {0.15f, 0.27f})
        p.fill([r](vec2 q) {
          const vec2 d = q - vec2(0.5f, 0.5f);
          // Each wave is a ring kept only where x exceeds 0.6 times the height above or below the
          // centre, which leaves an arc opening to the right of the speaker.
          return std::max(std::abs(glm::length(d) - r) - 0.035f, -d.x + std::abs(d.y) * 0.6f);
        }, w);
    } else {
      seg({0.6f, 0.38f}, {0.84f, 0.62f}, 0.05f);
      seg({0.84f, 0.38f}, {0.6f, 0.62f}, 0.05f);
    }
  } else if (name == "icon_vibrate_on" || name == "icon_vibrate_off") {
    p.fill([](vec2 q) { return std::abs(sdBox(q, {0.5f, 0.5f}, {0.14f, 0.26f}, 0.04f)) - 0.035f; }, w);
    // The same zigzag on both sides of the phone; s moves it and also mirrors its bends outwards.
    for (float s : {-1.0f, 1.0f}) {
      const float x = 0.5f + s * 0.26f;
      seg({x, 0.3f}, {x + s * 0.05f, 0.4f}, 0.025f);
      seg({x + s * 0.05f, 0.4f}, {x, 0.5f}, 0.025f);
      seg({x, 0.5f}, {x + s * 0.05f, 0.6f}, 0.025f);
      seg({x + s * 0.05f, 0.6f}, {x, 0.7f}, 0.025f);
    }
    if (name == "icon_vibrate_off") seg({0.2f, 0.8f}, {0.8f, 0.2f}, 0.05f);
  } else if (name == "icon_video") {
    p.fill([](vec2 q) { return sdBox(q, {0.42f, 0.5f}, {0.24f, 0.18f}, 0.05f); }, w);
    poly({{0.64f, 0.5f}, {0.86f, 0.32f}, {0.86f, 0.68f}});
  } else if (name == "icon_shop") {
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.6f}, {0.26f, 0.22f}, 0.04f); }, w);
    // Limiting the ring to y below 0.38 keeps its upper half, the bag's handle.
    p.fill([](vec2 q) { return std::max(std::abs(sdCircle(q, {0.5f, 0.38f}, 0.13f)) - 0.035f, q.y - 0.38f); }, w);
  } else if (name == "icon_shirt") {
    poly({{0.3f, 0.2f}, {0.42f, 0.2f}, {0.5f, 0.27f}, {0.58f, 0.2f}, {0.7f, 0.2f}, {0.88f, 0.38f}, {0.78f, 0.48f},
          {0.7f, 0.42f}, {0.7f, 0.82f}, {0.3f, 0.82f}, {0.3f, 0.42f}, {0.22f, 0.48f}, {0.12f, 0.38f}});
  } else if (name == "icon_roster") {
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.33f}, 0.14f); }, w);
    p.fill([](vec2 q) { return std::max(sdCircle(q, {0.5f, 0.85f}, 0.32f), q.y - 0.8f); }, w);
  } else if (name == "icon_penalty") {
    p.fill([](vec2 q) { return std::max(std::abs(sdBox(q, {0.5f, 0.5f}, {0.36f, 0.22f})) - 0.035f, q.y - 0.72f); }, w);
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.62f}, 0.08f); }, w);
  } else if (name == "icon_home") {
    poly({{0.5f, 0.18f}, {0.85f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.82f}, {0.25f, 0.82f}, {0.25f, 0.5f}, {0.15f, 0.5f}});
  } else if (name == "icon_retry") {
    // A ring missing its upper right quarter. There the second value is 0.05, which max turns into
    // "outside"; elsewhere it is -0.05, no greater than any distance within the ring, so the
    // ring's own shape decides. The arrowhead below is placed in that gap.
    p.fill([](vec2 q) {
      const vec2 d = q - vec2(0.5f);
      return std::max(std::abs(glm::length(d) - 0.25f) - 0.05f, -(d.x < 0.0f && d.y < 0.0f ? 1.0f : -1.0f) * 0.0f +
                                                                       (d.x > 0.0f && d.y < 0.0f ? 1.0f : -1.0f) * 0.05f);
    }, w);
    poly({{0.58f, 0.12f}, {0.84f, 0.25f}, {0.62f, 0.4f}});
  } else if (name == "icon_gift") {
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.62f}, {0.28f, 0.2f}, 0.03f); }, w);
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.37f}, {0.32f, 0.07f}, 0.03f); }, w);
    for (float s : {-1.0f, 1.0f})
      p.fill([s](vec2 q) { return std::abs(sdCircle(q, {0.5f + s * 0.1f, 0.24f}, 0.07f)) - 0.025f; }, w);
  }
}

}  // namespace

// The width in pixels of the edge that must not stretch, for sprites painted 64 by 64. A panel's
// corner curve ends at (0.03 + 0.3) * 64, about 21 pixels, so 22 contains it. paintSprite also
// uses a result above zero to pick its panel branch, so a name added here needs a drawing there.
int spriteBorder(std::string_view name) {
  if (name == "panel" || name == "panel_dark" || name == "button" || name == "tab_selected" || name == "tab_unselected" ||
      name == "frame")
    return 22;
  return 0;
}

// Tries the numbered families first, then the fixed names. Team shirts show index plus one.
// Opponents get (index * 7) % 99 + 1, which stays within 1 to 99 and is the same for both of their
// shirts: index 1 shows 8, index 14 shows 99.
std::optional<Pixels> paintTexture(std::string_view name) {
  if (auto i = indexAfter(name, "jersey_team_")) return jerseyTexture(jerseyLook(false, *i), *i + 1);
  if (auto i = indexAfter(name, kits::kAwayPrefix)) return jerseyTexture(jerseyLook(true, *i, true), (*i * 7) % 99 + 1);
  if (auto i = indexAfter(name, "jersey_opponent_")) return jerseyTexture(jerseyLook(true, *i), (*i * 7) % 99 + 1);
  if (auto i = indexAfter(name, "disc_skin_")) {
    Painter p(128, 128);
    p.each([&](vec2 uv) { return discPattern(*i, uv); });
    return p.done();
  }
  if (auto t = clothTexture(name)) return t;
  if (auto t = fabricTexture(name)) return t;
  if (name == "skin" || name == "white") {
    Painter p(4, 4);
    p.each([](vec2) { return vec4(1.0f); });
    return p.done(true);
  }
  if (name == "grass") {
    Painter p(128, 128);
    p.each([](vec2 uv) {
      // Since 131 is more than the 128 rows, each texel has its own key. The hash then scales the
      // green by 0.85 to 1.15.
      const uint32_t k = static_cast<uint32_t>(uv.x * 128) * 131 + static_cast<uint32_t>(uv.y * 128);
      return vec4(vec3(0.23f, 0.55f, 0.2f) * (0.85f + 0.3f * hash01(k)), 1.0f);
    });
    return p.done(true);
  }
  if (name == "boards" || name == "crowd") {
    Painter p(128, 64);
    const bool crowd = name == "crowd";
    p.each([crowd](vec2 uv) {
      // The cell number is the hash key, so all pixels of a cell share one colour. The crowd has
      // 16 by 8 cells, each 8 pixels square; the boards have four full-height panels.
      const int cell = static_cast<int>(uv.x * (crowd ? 16 : 4)) + (crowd ? 16 * static_cast<int>(uv.y * 8) : 0);
      return vec4(hsv(hash01(cell), 0.7f, 0.85f), 1.0f);
    });
    return p.done(true);
  }
  if (name == "line") {
    // Chevrons pointing along +u; the line's ribbon repeats this once per width.
    Painter p(64, 32);
    // The canvas is half as high as wide, so y ends at 0.5 and the ribbon's middle is 0.25.
    p.fill([](vec2 q) { return std::abs(q.y - 0.25f) - 0.2f; }, vec4(1, 1, 1, 0.7f));
    p.fill([](vec2 q) {
      const float y = std::abs(q.y - 0.25f);
      // Adding 1 beyond 0.2 from the middle pushes those pixels outside, which ends the chevron at
      // the edge of the pale band.
      return std::abs(q.x - 0.35f - y * 1.2f) - 0.1f + (y > 0.2f ? 1.0f : 0.0f);
    }, vec4(1.0f));
    return p.done(true);
  }
  if (name == "flame") {
    Painter p(16, 64);
    p.each([](vec2 uv) {
      // v is 1 at the top row, where the flame is orange and fully transparent, and falls to 0 at
      // the bottom, where it is pale yellow and opaque.
      const float v = 1 - uv.y;
      return vec4(glm::mix(vec3(1.0f, 0.95f, 0.6f), vec3(1.0f, 0.25f, 0.05f), v), 1 - v * v);
    });
    return p.done();
  }
  return std::nullopt;
}

// A prize card, face up (a star) or face down (a patterned back with a question mark).
Pixels paintCard(bool face) {
  // At this size y runs to 1.375, so the shapes are centred on 0.69 rather than 0.5.
  Painter c(128, 176);
  if (face) {
    c.fill([](vec2 q) { return sdBox(q, {0.5f, 0.69f}, {0.46f, 0.64f}, 0.08f); }, hex(0xf59e0b));
    c.fill([](vec2 q) { return sdBox(q, {0.5f, 0.69f}, {0.4f, 0.58f}, 0.06f); }, hex(0xfffbeb));
    c.fill([](vec2 q) { return sdPolygon(q, starPoints({0.5f, 0.66f}, 0.26f, 0.11f)); }, hex(0xfbbf24));
  } else {
    c.fill([](vec2 q) { return sdBox(q, {0.5f, 0.69f}, {0.46f, 0.64f}, 0.08f); }, [](vec2 q) { return shade(hex(0x2563eb), q, 0.05f, 1.3f); });
    c.fill([](vec2 q) {
      // Folds the plane into cells a sixth of the width across and draws a diamond in each; the
      // max below keeps them inside a rounded box, clear of the card's edge.
      const vec2 d = glm::abs(glm::fract(q * 6.0f) - 0.5f);
      return std::max(sdBox(q, {0.5f, 0.69f}, {0.38f, 0.56f}, 0.05f), d.x + d.y - 0.25f);
    }, vec4(1, 1, 1, 0.25f));
    questionMark(c, {0.5f, 0.69f}, 0.6f, vec4(1.0f));
  }
  return c.done();
}

// A character's roster portrait: head and jersey in a round frame.
void paintPortrait(Painter& p, int index) {
  // The shirt is coloured by jerseyPixel with the same look and number as the character's texture,
  // so the two stay in step. Parts are layered: the head covers the top of the neck, and the hair
  // and eyes go over the head.
  const JerseyLook look = jerseyLook(false, index);
  p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.5f}, 0.48f); }, hex(0xdbeafe));
  p.fill([](vec2 q) { return std::max(sdCircle(q, {0.5f, 1.05f}, 0.42f), sdCircle(q, {0.5f, 0.5f}, 0.48f)); },
         [&](vec2 q) { return jerseyPixel(look, {std::fmod(q.x * 0.5f + 0.25f, 1.0f), 1.05f - q.y * 0.6f}, index + 1); });
  // The tone is fixed by the index and goes at most 80 percent of the way to the darker colour.
  const vec4 skin = rgba(glm::mix(vec3(hex(0xf1c7a5)), vec3(hex(0x8d5524)), hash01(index * 13) * 0.8f));
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.62f}, {0.07f, 0.06f}); }, skin * vec4(0.85f, 0.85f, 0.85f, 1));
  p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.42f}, 0.19f); }, skin);
  // A circle slightly larger and higher than the head, cut off at y = 0.33, forms the hairline.
  p.fill([](vec2 q) { return std::max(sdCircle(q, {0.5f, 0.38f}, 0.2f), q.y - 0.33f); }, hex(0x3b2314));
  for (float s : {-1.0f, 1.0f}) p.fill([s](vec2 q) { return sdCircle(q, {0.5f + s * 0.07f, 0.44f}, 0.022f); }, hex(0x111111));
}

// A clothing item's shop icon: kind 0 shirt, 1 trousers, 2 cap, 3 gloves, 4 shoes.
void paintItemIcon(Painter& p, int kind, int index) {
  const JerseyLook look = itemLook(kind, index);
  const vec4 main = rgba(look.main), second = rgba(look.second);
  std::vector<vec2> shape;
  if (kind == 0)
    shape = {{0.3f, 0.2f}, {0.42f, 0.2f}, {0.5f, 0.27f}, {0.58f, 0.2f}, {0.7f, 0.2f}, {0.88f, 0.38f}, {0.78f, 0.48f},
             {0.7f, 0.42f}, {0.7f, 0.82f}, {0.3f, 0.82f}, {0.3f, 0.42f}, {0.22f, 0.48f}, {0.12f, 0.38f}};
  if (kind == 1) shape = {{0.3f, 0.15f}, {0.7f, 0.15f}, {0.74f, 0.85f}, {0.55f, 0.85f}, {0.5f, 0.4f}, {0.45f, 0.85f}, {0.26f, 0.85f}};
  if (kind == 4) shape = {{0.12f, 0.45f}, {0.4f, 0.45f}, {0.5f, 0.58f}, {0.85f, 0.62f}, {0.9f, 0.75f}, {0.12f, 0.75f}};
  // Shirts, trousers and shoes are outlines; an empty list means the kind is built from simple
  // shapes instead. The last branch takes kind 3 and any other value.
  if (!shape.empty()) {
    p.fill([&](vec2 q) { return sdPolygon(q, shape); }, [&](vec2 q) { return shade(main, q, 0.15f, 0.85f); });
    // Intersecting the band with the outline makes it follow the neckline and the hem.
    if (kind == 0) p.fill([&](vec2 q) { return std::max(sdPolygon(q, shape), std::abs(q.x - 0.5f) - 0.06f); }, second);
    if (kind == 1) p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.18f}, {0.2f, 0.03f}); }, second);
    if (kind == 4) p.fill([](vec2 q) { return sdBox(q, {0.51f, 0.74f}, {0.39f, 0.025f}); }, second);
  } else if (kind == 2) {
    // The upper half of a circle, flat at y = 0.62, with the peak laid over its right end.
    p.fill([](vec2 q) { return std::max(sdCircle(q, {0.45f, 0.62f}, 0.3f), q.y - 0.62f); }, [&](vec2 q) { return shade(main, q, 0.3f, 0.62f); });
    p.fill([](vec2 q) { return sdBox(q, {0.72f, 0.64f}, {0.22f, 0.04f}, 0.03f); }, second);
  } else {
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.5f}, {0.2f, 0.26f}, 0.12f); }, [&](vec2 q) { return shade(main, q, 0.2f, 0.8f); });
    p.fill([](vec2 q) { return sdSegment(q, {0.3f, 0.55f}, {0.2f, 0.38f}, 0.07f); }, main);
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.8f}, {0.2f, 0.06f}, 0.02f); }, second);
  }
}

// The small symbols: coin, cash, stars, lock, check, cross, question mark, placeholder; empty for other names.
std::optional<Pixels> paintSymbol(std::string_view name) {
  Painter p(128, 128);
  if (name == "coin") {
    // A darker disc 0.04 lower shows beneath the face as the coin's thickness.
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.52f}, 0.44f); }, hex(0xb7791f));
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.48f}, 0.44f); }, [](vec2 q) { return shade(hex(0xfbbf24), q, 0.05f, 0.9f); });
    p.fill([](vec2 q) { return std::abs(sdCircle(q, {0.5f, 0.48f}, 0.33f)) - 0.025f; }, hex(0xd97706));
    p.fill([](vec2 q) { return sdPolygon(q, starPoints({0.5f, 0.49f}, 0.2f, 0.09f)); }, hex(0xfff3c4));
  } else if (name == "cash") {
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.5f}, {0.44f, 0.24f}, 0.04f); }, [](vec2 q) { return shade(hex(0x22c55e), q, 0.26f, 0.74f); });
    p.fill([](vec2 q) { return std::abs(sdBox(q, {0.5f, 0.5f}, {0.38f, 0.18f}, 0.02f)) - 0.012f; }, hex(0x14532d));
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.5f}, 0.12f); }, hex(0x86efac));
  } else if (name == "star" || name == "star_empty") {
    const auto pts = starPoints({0.5f, 0.53f}, 0.46f, 0.2f);
    if (name == "star") {
      // Subtracting from the distance grows the star by 0.02, so a rim shows round the smaller one
      // painted over it. The empty star adds 0.025 instead, which shrinks the fill to the inner
      // edge of its outline.
      p.fill([&](vec2 q) { return sdPolygon(q, pts) - 0.02f; }, hex(0xc2410c));
      p.fill([&](vec2 q) { return sdPolygon(q, pts); }, [](vec2 q) { return shade(hex(0xfacc15), q, 0.1f, 0.9f); });
    } else {
      p.fill([&](vec2 q) { return std::abs(sdPolygon(q, pts)) - 0.025f; }, vec4(0.6f, 0.62f, 0.68f, 1));
      p.fill([&](vec2 q) { return sdPolygon(q, pts) + 0.025f; }, vec4(0.3f, 0.32f, 0.38f, 0.6f));
    }
  } else if (name == "lock") {
    // The shackle is cut at 0.45, below the body's top edge at 0.42, so the body painted next
    // hides the cut.
    p.fill([](vec2 q) { return std::max(std::abs(sdCircle(q, {0.5f, 0.42f}, 0.19f)) - 0.05f, q.y - 0.45f); }, hex(0x9ca3af));
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.64f}, {0.3f, 0.22f}, 0.05f); }, [](vec2 q) { return shade(hex(0xf59e0b), q, 0.42f, 0.86f); });
    p.fill([](vec2 q) { return std::min(sdCircle(q, {0.5f, 0.6f}, 0.06f), sdBox(q, {0.5f, 0.7f}, {0.025f, 0.08f})); }, hex(0x78350f));
  } else if (name == "check" || name == "cross") {
    const bool ok = name == "check";
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.5f}, 0.46f); }, ok ? hex(0x16a34a) : hex(0xdc2626));
    auto seg = [&](vec2 a, vec2 b) { p.fill([=](vec2 q) { return sdSegment(q, a, b, 0.06f); }, vec4(1.0f)); };
    if (ok) {
      seg({0.28f, 0.52f}, {0.44f, 0.68f});
      seg({0.44f, 0.68f}, {0.74f, 0.34f});
    } else {
      seg({0.32f, 0.32f}, {0.68f, 0.68f});
      seg({0.68f, 0.32f}, {0.32f, 0.68f});
    }
  } else if (name == "question") {
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.5f}, 0.46f); }, vec4(0.15f, 0.18f, 0.28f, 0.9f));
    questionMark(p, {0.5f, 0.5f}, 0.8f, vec4(1.0f));
  } else if (name == "placeholder") {
    p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.5f}, {0.44f, 0.44f}, 0.12f); }, vec4(0.45f, 0.48f, 0.55f, 1));
    questionMark(p, {0.5f, 0.5f}, 0.7f, vec4(0.85f, 0.87f, 0.92f, 1));
  } else {
    // An empty result tells paintSprite to go on to the name families that follow.
    return std::nullopt;
  }
  return p.done();
}

// The first matching group wins: plain shapes, stretchable panels, the round button, symbols, then
// trophies, chests, cards and icons. Canvas sizes differ by group, from 4 to 176 pixels.
std::optional<Pixels> paintSprite(std::string_view name) {
  if (name == "white" || name == "dot" || name == "circle" || name == "ring" || name == "gradient" || name == "shadow") {
    Painter p(name == "white" ? 4 : 64, name == "white" ? 4 : 64);
    if (name == "white") p.each([](vec2) { return vec4(1.0f); });
    if (name == "circle") p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.5f}, 0.48f); }, vec4(1.0f));
    if (name == "dot") p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.5f}, 0.25f); }, vec4(1.0f));
    if (name == "ring") p.fill([](vec2 q) { return std::abs(sdCircle(q, {0.5f, 0.5f}, 0.42f)) - 0.06f; }, vec4(1.0f));
    if (name == "gradient") p.each([](vec2 uv) { return vec4(1, 1, 1, 1 - uv.y); });
    // The alpha is 0.6 at the centre and about 0.01 at the middle of each side, where the exponent
    // is -4, so the shadow has no visible edge.
    if (name == "shadow")
      p.each([](vec2 uv) { return vec4(0, 0, 0, 0.6f * std::exp(-glm::dot(uv - 0.5f, uv - 0.5f) * 16)); });
    return p.done();
  }
  if (spriteBorder(name) > 0) {
    Painter p(64, 64);
    const float r = 0.3f;
    if (name == "panel") roundPanel(p, hex(0xf8fafc), r);
    if (name == "panel_dark") roundPanel(p, vec4(0.08f, 0.1f, 0.16f, 0.88f), r);
    if (name == "button") {
      // The grey shape lies 0.06 lower than the face and shows as a lip under the button.
      p.fill([=](vec2 q) { return sdBox(q, {0.5f, 0.53f}, vec2(0.47f, 0.44f), r); }, vec4(0.55f, 0.55f, 0.55f, 1));
      p.fill([=](vec2 q) { return sdBox(q, {0.5f, 0.47f}, vec2(0.47f, 0.44f), r); },
             [](vec2 q) { return shade(vec4(1.0f), q, 0.05f, 0.9f, 0.1f); });
    }
    if (name == "frame") p.fill([=](vec2 q) { return std::abs(sdBox(q, {0.5f, 0.5f}, vec2(0.44f), r)) - 0.05f; }, vec4(1.0f));
    if (name == "tab_selected") roundPanel(p, vec4(1.0f), r, 0.02f);
    if (name == "tab_unselected") roundPanel(p, vec4(0.55f, 0.6f, 0.68f, 1), r, 0.02f);
    return p.done();
  }
  if (name == "button_round") {
    Painter p(128, 128);
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.53f}, 0.46f); }, vec4(0.55f, 0.55f, 0.55f, 1));
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.48f}, 0.46f); }, [](vec2 q) { return shade(vec4(1.0f), q, 0.05f, 0.9f, 0.1f); });
    return p.done();
  }
  if (std::optional<Pixels> symbol = paintSymbol(name)) return symbol;
  Painter p(128, 128);
  if (auto l = indexAfter(name, "trophy_")) {
    static const uint32_t metals[7] = {0xa0683a, 0xcd7f32, 0xc0c6cf, 0xf5c542, 0xd8eef5, 0xe11d48, 0x9be7ff};
    // Levels above 6 reuse the last metal, which keeps the lookup inside the table.
    trophy(p, vec3(hex(metals[std::min(*l, 6)])), false);
  } else if (name == "trophy_locked") {
    trophy(p, vec3(0.4f), true);
  } else if (name == "chest_closed" || name == "chest_open") {
    chest(p, name == "chest_open");
  } else if (name == "card" || name == "card_back") {
    // Returned directly because a card has its own canvas, and the one prepared above is square.
    return paintCard(name == "card");
  } else if (auto i = indexAfter(name, "icon_disc_")) {
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.53f}, 0.46f); }, vec4(0, 0, 0, 0.3f));
    // Dividing by 0.92 stretches the circle of radius 0.46 to the full pattern square, so the
    // pattern's rim line falls just inside the icon's edge.
    p.fill([](vec2 q) { return sdCircle(q, {0.5f, 0.5f}, 0.46f); }, [&](vec2 q) { return discPattern(*i, (q - 0.5f) / 0.92f * 1.0f + 0.5f); });
    p.fill([](vec2 q) { return std::abs(sdCircle(q, {0.5f, 0.5f}, 0.44f)) - 0.02f; }, vec4(1, 1, 1, 0.5f));
  } else if (auto pi = indexAfter(name, "portrait_")) {
    paintPortrait(p, *pi);
  } else if (name.substr(0, 5) == "icon_" && name.find_last_of("0123456789") != std::string_view::npos &&
             (name.rfind("icon_shirt_", 0) == 0 || name.rfind("icon_trouser_", 0) == 0 || name.rfind("icon_cap_", 0) == 0 ||
              name.rfind("icon_gloves_", 0) == 0 || name.rfind("icon_shoes_", 0) == 0)) {
    // The same order as in clothTexture, because the position becomes the kind number.
    static const char* kinds[] = {"icon_shirt_", "icon_trouser_", "icon_cap_", "icon_gloves_", "icon_shoes_"};
    int kind = 0;
    std::optional<int> idx;
    for (int k = 0; k < 5 && !idx; ++k)
      if ((idx = indexAfter(name, kinds[k]))) kind = k;
    // The test above only asks for a digit somewhere, so a name like "icon_shirt_3b" gets this far
    // and is rejected here.
    if (!idx) return std::nullopt;
    paintItemIcon(p, kind, *idx);
  } else if (name.rfind("icon_", 0) == 0) {
    iconGlyph(p, name);
    Pixels out = p.done();
    bool any = false;
    // Looks at the alpha bytes only, every fourth from offset 3, and stops at the first one that
    // is not zero.
    for (size_t k = 3; k < out.rgba.size() && !any; k += 4) any = out.rgba[k] != 0;
    if (!any) return std::nullopt;  // an icon name the game does not draw
    return out;
  } else {
    return std::nullopt;
  }
  return p.done();
}

}  // namespace sky

namespace sky {

// The desktop icon: a disc in flight over a mown pitch, its aim curve trailing behind it, painted at
// the size asked for (the icon themes want several, and a shape painted small stays sharp).
Pixels paintAppIcon(int size) {
  // The limits keep the canvas from being empty or very large; a request for 0 paints 16 pixels.
  size = std::clamp(size, 16, 1024);
  Painter p(size, size);
  const auto tile = [](vec2 q) { return sdBox(q, {0.5f, 0.5f}, {0.44f, 0.44f}, 0.12f); };
  p.fill([](vec2 q) { return sdBox(q, {0.5f, 0.52f}, {0.44f, 0.44f}, 0.12f); }, vec4(0, 0, 0, 0.3f));
  p.fill(tile, [](vec2 q) {
    // Ten diagonal bands from corner to corner. The sum cannot be negative on the canvas, so fmod
    // alternates evenly.
    const bool stripe = std::fmod((q.x + q.y) * 5.0f, 2.0f) < 1.0f;
    return shade(rgba(stripe ? vec3(0.27f, 0.62f, 0.24f) : vec3(0.22f, 0.53f, 0.2f)), q, 0.06f, 0.94f, 0.18f);
  });
  // The disc, seen from above at a slant: an ellipse tilted along its flight.
  const vec2 centre{0.63f, 0.4f}, half{0.23f, 0.12f};
  const float tilt = glm::radians(-18.0f);
  // Turns a point into the disc's own axes, so the tilted ellipse can be treated as an upright
  // one.
  const auto local = [=](vec2 q, vec2 c) {
    const vec2 d = q - c;
    return vec2(d.x * std::cos(tilt) - d.y * std::sin(tilt), d.x * std::sin(tilt) + d.y * std::cos(tilt));
  };
  // An approximate distance: dividing by the half-axes gives a unit circle, and scaling by the
  // short one returns to picture units. It is zero exactly on the outline, but the soft edge is
  // wider towards the long ends.
  const auto ellipse = [=](vec2 q, vec2 c) {
    const vec2 l = local(q, c) / half;
    return (glm::length(l) - 1.0f) * half.y;
  };
  // The disc's shadow on the grass, limited to the tile so that it cannot spill past the rounded
  // border.
  p.fill([=](vec2 q) { return std::max(tile(q), ellipse(q, {0.56f, 0.74f})); }, vec4(0, 0, 0, 0.28f));
  // The aim curve from the thrower's corner: a dotted bend that grows towards the disc.
  const vec2 a{0.14f, 0.86f}, bend{0.22f, 0.36f}, b{0.42f, 0.46f};
  for (int k = 0; k < 6; ++k) {
    const float t = k / 6.0f;
    // A quadratic Bezier curve from a to b, pulled towards bend: k = 3 gives t = 0.5 and the point
    // (0.25, 0.51). t stops at 5/6, so the last dot ends short of b, and the dots grow from radius
    // 0.018 to 0.028.
    const vec2 c = (1 - t) * (1 - t) * a + 2 * (1 - t) * t * bend + t * t * b;
    const float r = 0.018f + 0.012f * t;
    p.fill([=](vec2 q) { return sdCircle(q, c, r); }, vec4(1, 1, 1, 0.55f + 0.4f * t));
  }
  p.fill([=](vec2 q) { return ellipse(q, centre + vec2(0, 0.035f)); }, vec4(hsv(0.63f, 0.7f, 0.35f), 1));  // its rim
  // The same mapping as the outline, scaled to the unit square, so pattern 0 is flattened and
  // tilted along with the disc.
  p.fill([=](vec2 q) { return ellipse(q, centre); }, [=](vec2 q) { return discPattern(0, local(q, centre) / half * 0.5f + 0.5f); });
  // The face minus a copy moved right and down leaves a thin crescent on the upper left.
  p.fill([=](vec2 q) { return std::max(ellipse(q, centre), -ellipse(q, centre + vec2(0.015f, 0.025f))); },
         vec4(1, 1, 1, 0.5f));  // light on its far edge
  return p.done();
}

}  // namespace sky
