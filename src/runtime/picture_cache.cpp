#include "runtime/picture_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <system_error>
#include <vector>

#include "runtime/folders.h"
#include "runtime/graphics_target.h"

namespace rt {

namespace {

constexpr char kMagic[8] = {'K', 'R', 'N', 'P', 'I', 'C', '1', '\n'};
constexpr size_t kHeaderSize = sizeof kMagic + 2 * sizeof(uint32_t);
// Pictures of other documents are kept too (a plan behind the view); beyond
// this many the oldest go.
constexpr size_t kMaxKeptPictures = 16;
constexpr std::string_view kPrefix = "picture-";

uint64_t Fnv1a(uint64_t hash, std::string_view bytes) {
  for (const unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

void DropOldestPictures(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().starts_with(kPrefix)) {
      kept.emplace_back(entry.last_write_time(ec), entry.path());
    }
  }
  if (kept.size() <= kMaxKeptPictures) return;
  std::sort(kept.begin(), kept.end());
  for (size_t i = 0; i + kMaxKeptPictures < kept.size(); ++i) std::filesystem::remove(kept[i].second, ec);
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string PictureCachePath(std::string_view document) {
  uint64_t hash = Fnv1a(0xcbf29ce484222325ULL, document);
  char version[64];
  std::snprintf(version, sizeof version, "|%u.%u.%u|96dpi|%zu", LIBRSVG_MAJOR_VERSION,
                LIBRSVG_MINOR_VERSION, LIBRSVG_MICRO_VERSION, document.size());
  hash = Fnv1a(hash, version);
  char name[40];
  std::snprintf(name, sizeof name, "%s%016llx.raw", kPrefix.data(),
                static_cast<unsigned long long>(hash));
  return CacheFolder() + "/" + name;
}

namespace {

// The width and height a cache file's bytes hold, or nothing when they are not
// a whole cache file.
std::optional<std::pair<int, int>> CachedPictureSize(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return std::nullopt;
  }
  uint32_t width = 0, height = 0;
  std::memcpy(&width, bytes.data() + sizeof kMagic, sizeof width);
  std::memcpy(&height, bytes.data() + sizeof kMagic + sizeof width, sizeof height);
  constexpr uint32_t kMaxSide = kMaxPictureSide;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  const size_t row = size_t{width} * 4;
  if (bytes.size() - kHeaderSize != row * height) return std::nullopt;
  return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// A mapping of a cache file, unmapped when the picture made on it goes.
struct Mapping {
  void* address;
  size_t size;
};
const cairo_user_data_key_t kMappingKey{};

void Unmap(void* data) {
  auto* mapping = static_cast<Mapping*>(data);
  munmap(mapping->address, mapping->size);
  delete mapping;
}

}  // namespace

SurfacePtr ReadCachedPicture(std::string_view bytes) {
  const std::optional<std::pair<int, int>> size = CachedPictureSize(bytes);
  if (!size) return nullptr;
  const auto [width, height] = *size;
  SurfacePtr picture = NewImageSurface(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  unsigned char* pixels = cairo_image_surface_get_data(picture.get());
  const int stride = cairo_image_surface_get_stride(picture.get());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride),
                bytes.data() + kHeaderSize + static_cast<size_t>(y) * row, row);
  }
  cairo_surface_mark_dirty(picture.get());
  return picture;
}

SurfacePtr LoadCachedPicture(const std::string& path) {
  // The picture's pixels are the file's own pages, mapped privately: nothing is
  // copied or cleared, and drawing on the picture never reaches the file (the
  // cache replaces a file by renaming over it, so a mapped one never shrinks).
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* address = MAP_FAILED;
  size_t size = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    size = static_cast<size_t>(st.st_size);
    address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  }
  close(fd);
  if (address == MAP_FAILED) return nullptr;
  const std::string_view bytes(static_cast<const char*>(address), size);
  const std::optional<std::pair<int, int>> pictureSize = CachedPictureSize(bytes);
  if (!pictureSize || cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, pictureSize->first) !=
                          pictureSize->first * 4) {
    munmap(address, size);
    return nullptr;
  }
  auto* pixels = static_cast<unsigned char*>(address) + kHeaderSize;
  SurfacePtr picture(cairo_image_surface_create_for_data(
      pixels, CAIRO_FORMAT_RGB24, pictureSize->first, pictureSize->second, pictureSize->first * 4));
  auto* mapping = new Mapping{address, size};
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(picture.get(), &kMappingKey, mapping, Unmap) !=
          CAIRO_STATUS_SUCCESS) {
    Unmap(mapping);
    return nullptr;
  }
  return picture;
}

void WriteCachedPicture(const std::string& path, cairo_surface_t* picture) {
  if (cairo_image_surface_get_format(picture) != CAIRO_FORMAT_RGB24) return;
  const std::filesystem::path target(path);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return;
  cairo_surface_flush(picture);
  const uint32_t size[2] = {static_cast<uint32_t>(cairo_image_surface_get_width(picture)),
                            static_cast<uint32_t>(cairo_image_surface_get_height(picture))};
  const unsigned char* pixels = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  bool written = WriteAll(fd, kMagic, sizeof kMagic) && WriteAll(fd, size, sizeof size);
  for (uint32_t y = 0; written && y < size[1]; ++y) {
    written = WriteAll(fd, pixels + size_t{y} * static_cast<size_t>(stride), size_t{size[0]} * 4);
  }
  written = close(fd) == 0 && written;
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return;
  }
  DropOldestPictures(target.parent_path());
}

}  // namespace rt
