// The picture cache: an input is a cache file as the program would find it in
// its cache folder, read back into a picture. A picture read is kept again as
// the cache keeps one, that file read back and kept once more: the same file.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "runtime/picture_cache.h"

namespace {

// The cache file `picture` is kept as.
std::string Kept(cairo_surface_t* picture, const std::string& name) {
  const std::string path = fuzz::Scratch::Get() / name;
  rt::WriteCachedPicture(path, picture);
  return fuzz::FileBytes(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rt::SurfacePtr picture = rt::ReadCachedPicture(bytes);
    if (!picture) return;
    // A picture read back holds exactly the pixels the file carried.
    const size_t pixels = static_cast<size_t>(cairo_image_surface_get_width(picture.get())) *
                          static_cast<size_t>(cairo_image_surface_get_height(picture.get()));
    if (16 + 4 * pixels != size) __builtin_trap();
    const std::string written = Kept(picture.get(), "first.cache");
    const rt::SurfacePtr again = rt::ReadCachedPicture(written);
    if (!again) fuzz::Violated("the cache file the program kept was refused");
    fuzz::SameAgain("the cache file", written, Kept(again.get(), "again.cache"));
  });
  return 0;
}
