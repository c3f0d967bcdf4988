// Inside the runtime only: the Windows bitmap files a picture is loaded from.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/graphics_target.h"

namespace rt {

// The picture of an uncompressed Windows bitmap: 1, 4 or 8 bits a pixel
// through its palette (scanned plans usually are), or 24 or 32 bits of blue,
// green and red; rows bottom-up or top-down. Null when the bytes hold anything
// else, a picture larger than kMaxPictureSide, or fewer bytes than its header
// promises; std::bad_alloc when its pixels find no memory.
SurfacePtr ReadBmpPicture(std::string_view bytes);

// The width and height in pixels that the first bytes of a file give, for a
// PNG picture (its IHDR) and an uncompressed Windows bitmap that the reader
// takes; none for anything else, a side of 0 included.
struct PictureSize {
  uint64_t width = 0;
  uint64_t height = 0;
  bool png = false;  // decoded into a picture of its own first, then copied
};
std::optional<PictureSize> PictureSizeOfHeader(std::string_view head);

// The bytes a picture read from a file of `fileBytes` needs at its peak: the
// file's bytes, and 4 bytes a pixel for the picture (twice for a PNG).
uint64_t PictureMemoryNeed(const PictureSize& size, uint64_t fileBytes);

// The most memory a picture may still take: what the limits of the process
// (address space, data) leave of them now, and never more than the machine's
// memory.
uint64_t MemoryLeftForPictures();

}  // namespace rt
