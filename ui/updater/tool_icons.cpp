/*
 * Draws the updater's pictures in code as stacked shapes in a unit square. Each picture is a list
 * of layers, each a colour and a test of whether a point lies inside. Render takes 4 × 4 samples
 * in every pixel, lays the layers over one another at each sample, averages the samples and packs
 * the result into 32-bit pixels. ApplicationIcon builds a rounded square with a ring that is three
 * quarters full and a lens in it, ApplicationIconSizes renders that at six sizes, and
 * ConfirmationPicture draws an exclamation mark on a disc.
 */
#include "ui/updater/tool_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ui {
namespace {

// Straight (not premultiplied) channels from 0 to 1; Render multiplies by a as it composites.
struct Rgba {
  float r, g, b, a;
};

// One layer of a picture: a colour where the shape holds. x and y run from 0 to 1.
struct Layer {
  Rgba colour;
  // Called for every sample of every pixel: at size 256 that is 256 × 256 × 16 = 1,048,576 calls
  // per layer.
  std::function<bool(float x, float y)> contains;
};

// Draws the layers in order, each over the ones before, with 4 × 4 samples per pixel.
window::Picture Render(int size, const std::vector<Layer>& layers) {
  constexpr int kSamples = 4;
  window::Picture picture;
  picture.width = picture.height = size;
  picture.pixels.resize(static_cast<size_t>(size) * size);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied sum over the samples
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit in the middle of 4 × 4 sub-cells, at 0.125, 0.375, 0.625 and 0.875 of a
          // pixel; for size 16, pixel 0's first sample is at x = 0.125 / 16 ≈ 0.0078.
          const float x = (px + (sx + 0.5f) / kSamples) / size;
          const float y = (py + (sy + 0.5f) / kSamples) / size;
          float sr = 0, sg = 0, sb = 0, sa = 0;
          for (const Layer& layer : layers) {
            if (!layer.contains(x, y)) continue;
            const float la = layer.colour.a;
            // The "over" rule on premultiplied values: each layer covers what lies below it in
            // proportion to its alpha, so with every colour here opaque, the last layer that holds
            // the point wins.
            sr = layer.colour.r * la + sr * (1 - la);
            sg = layer.colour.g * la + sg * (1 - la);
            sb = layer.colour.b * la + sb * (1 - la);
            sa = la + sa * (1 - la);
          }
          // Sums stay premultiplied, so a sample that no layer covers adds nothing and an edge
          // fades in alpha without darkening the colour.
          r += sr;
          g += sg;
          b += sb;
          a += sa;
        }
      }
      constexpr float kCount = kSamples * kSamples;
      a /= kCount;
      // Divides the averaged premultiplied colour by the averaged alpha to recover the straight
      // colour. Example: 8 of 16 samples opaque white gives r = 8 and a = 0.5, so 8 / 16 / 0.5 = 1
      // → 255, and alpha is 0.5 × 255 + 0.5 → 128.
      const auto channel = [a, kCount](float premultiplied) {
        if (a <= 0) return 0u;
        return static_cast<uint32_t>(std::clamp(premultiplied / kCount / a, 0.0f, 1.0f) * 255 +
                                     0.5f);
      };
      const uint32_t alpha = static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
      // Alpha goes in the top byte, then red, green and blue; rows run from the top down.
      picture.pixels[static_cast<size_t>(py) * size + px] =
          alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  return picture;
}

float Distance(float x, float y, float cx, float cy) {
  return std::hypot(x - cx, y - cy);
}

// dx and dy measure how far the point lies beyond the inner square [lo, hi], so only the corners
// are tested against the circle. Example with inset 0.03 and radius 0.18: lo 0.21, hi 0.79; at
// (0.05, 0.05) dx = dy = 0.16 and 0.0512 > 0.0324, so the point is outside.
bool InRoundedSquare(float x, float y, float inset, float radius) {
  const float lo = inset + radius, hi = 1 - inset - radius;
  const float dx = std::max({lo - x, 0.0f, x - hi});
  const float dy = std::max({lo - y, 0.0f, y - hi});
  return x >= inset && x <= 1 - inset && y >= inset && y <= 1 - inset &&
         dx * dx + dy * dy <= radius * radius;
}

constexpr Rgba kBlue{0.11f, 0.31f, 0.55f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kBand{0.80f, 0.86f, 0.93f, 1};
constexpr Rgba kGreen{0.42f, 0.96f, 0.29f, 1};  // the progress ring's colour
constexpr Rgba kLensDark{0.07f, 0.12f, 0.20f, 1};
constexpr Rgba kAmber{0.96f, 0.66f, 0.10f, 1};

}  // namespace

window::Picture ApplicationIcon(int size) {
  // Back to front: since every alpha is 1, each later layer wholly replaces the earlier ones where
  // it holds.
  const std::vector<Layer> layers = {
      {kBlue, [](float x, float y) { return InRoundedSquare(x, y, 0.03f, 0.18f); }},
      // The ring's band, three quarters of it done, clockwise from the top.
      {kBand,
       [](float x, float y) {
         const float d = Distance(x, y, 0.5f, 0.5f);
         return d >= 0.30f && d <= 0.40f;
       }},
      {kGreen,
       [](float x, float y) {
         const float d = Distance(x, y, 0.5f, 0.5f);
         if (d < 0.30f || d > 0.40f) return false;
         constexpr float kPi = 3.14159265f;
         // Swapping atan2's arguments and flipping y, which grows downward, measures from the top,
         // clockwise: right of centre gives π/2, below π, left −π/2 → 3π/2, which still counts, so
         // only the upper-left quarter shows the band.
         float angle = std::atan2(x - 0.5f, 0.5f - y);  // 0 at the top, clockwise
         if (angle < 0) angle += 2 * kPi;
         return angle <= 1.5f * kPi;
       }},
      // The lens in the middle.
      {kWhite, [](float x, float y) { return Distance(x, y, 0.5f, 0.5f) <= 0.24f; }},
      {kLensDark, [](float x, float y) { return Distance(x, y, 0.5f, 0.5f) <= 0.15f; }},
      {kWhite, [](float x, float y) { return Distance(x, y, 0.45f, 0.45f) <= 0.045f; }},
  };
  return Render(size, layers);
}

std::vector<window::Picture> ApplicationIconSizes() {
  std::vector<window::Picture> sizes;
  // SetWindowIcon picks the nearest width and keeps the first on a tie, so this order decides
  // ties.
  for (const int size : {256, 128, 64, 48, 32, 16}) {
    sizes.push_back(ApplicationIcon(size));
    sizes.back().resource = kApplicationIconResource;
  }
  return sizes;
}

window::Picture ConfirmationPicture() {
  const std::vector<Layer> layers = {
      {kAmber, [](float x, float y) { return Distance(x, y, 0.5f, 0.5f) <= 0.47f; }},
      // An exclamation mark: a bar and a dot.
      {kWhite,
       [](float x, float y) { return std::abs(x - 0.5f) <= 0.06f && y >= 0.20f && y <= 0.60f; }},
      {kWhite, [](float x, float y) { return Distance(x, y, 0.5f, 0.74f) <= 0.07f; }},
  };
  window::Picture picture = Render(256, layers);
  picture.resource = kConfirmationPictureResource;
  return picture;
}

}  // namespace ui
