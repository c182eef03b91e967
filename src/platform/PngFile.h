// SPDX-License-Identifier: MIT
// Reading and writing PNG files (libspng behind this header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Image.h"

namespace tw {

constexpr int kMaxMapSide = 1024;
// The largest map file read: a 1024 x 1024 map in 16-bit RGBA stored without compression
// is about 8 MB, so twice that leaves room for any honest encoder and its extra chunks.
constexpr std::size_t kMaxMapFileBytes = 16u << 20;

// Reads any PNG colour type and bit depth (palette, grey, grey+alpha, RGB, RGBA, 16-bit,
// interlaced) into `out`. Refuses, with a one-line message naming the file in `error`, a
// file that is missing, not a regular file, larger than kMaxMapFileBytes (checked before it
// is read), not a readable PNG, or larger than maxSide x maxSide pixels; the pixel size is
// checked before any pixel is decoded.
bool LoadPng(const std::string& path, Image& out, std::string& error, int maxSide = kMaxMapSide);
// The checks of LoadPng that need no pixel: the file (regular, at most kMaxMapFileBytes),
// the PNG signature and the size in its header. What it passes may still fail LoadPng (a
// broken image stream).
bool CheckPngFile(const std::string& path, std::string& error, int maxSide = kMaxMapSide);
// The same from bytes in memory; `name` stands for the file in messages.
bool DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& name, Image& out,
               std::string& error, int maxSide = kMaxMapSide);

// Writes 8-bit RGBA pixels, rows from the top, as a PNG. Fast settings (compression level
// 1, no filter search): screenshots of a full frame must not stall the game.
bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
             std::string& error);
// Writes an Image (bottom-up rows, float channels) as an 8-bit RGBA PNG: how tools and tests
// make map files.
bool SaveImagePng(const std::string& path, const Image& image, std::string& error);
// The smallest PNG of an Image's pixels at 8 bits a channel that libspng makes: a palette
// (with its transparency when a pixel has any) or greyscale, in as few bits a pixel as the
// colours allow, else RGB or RGBA; the strongest compression, the better of no filter and
// the filter search. Decoded again it gives the same bytes: how a shared link carries a map.
bool EncodeSmallPng(const Image& image, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace tw
