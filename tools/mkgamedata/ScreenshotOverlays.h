// The screenshot caption overlays of the data tree: 32-bit uncompressed TGA images (bottom-left
// origin, B, G, R, A a pixel) of our own caption art, laid over the photo the player sends:
//
//   SCREENSHOT/ScreenShotText_V04.tga  240 x 320, for portrait photos: a translucent dark band
//                                      along the bottom with a light rule above it and a row
//                                      of caption blocks in it, a faint frame round the edge
//   SCREENSHOT/ScreenShotText_H04.tga  320 x 240, for landscape photos: the same art along the
//                                      right edge, so that it lies at the bottom once the
//                                      photo is turned upright
//
// Everywhere else the overlay is fully transparent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkgamedata {

constexpr uint32_t kOverlayShort = 240;
constexpr uint32_t kOverlayLong = 320;
// The band's depth across the picture's bottom, and its opacity.
constexpr uint32_t kOverlayBand = 40;
constexpr uint8_t kOverlayBandAlpha = 160;

// The overlay of a portrait (width < height) or landscape picture of that size as TGA bytes.
std::vector<uint8_t> screenshotOverlay(uint32_t width, uint32_t height);
// Both overlays below the data folder; false when one could not be written.
bool writeScreenshotOverlays(const std::string& dataDir);

}  // namespace mkgamedata
