#include "runtime/picture_cache.h"

#include <fcntl.h>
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

// The width and height a cache file holds, from its first bytes `head` and its
// whole size, or nothing when it is not a whole cache file.
std::optional<std::pair<int, int>> CachedPictureSize(std::string_view head, size_t fileSize) {
  if (head.size() < kHeaderSize || std::memcmp(head.data(), kMagic, sizeof kMagic) != 0) {
    return std::nullopt;
  }
  uint32_t width = 0, height = 0;
  std::memcpy(&width, head.data() + sizeof kMagic, sizeof width);
  std::memcpy(&height, head.data() + sizeof kMagic + sizeof width, sizeof height);
  constexpr uint32_t kMaxSide = kMaxPictureSide;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  const size_t row = size_t{width} * 4;
  if (fileSize < kHeaderSize || fileSize - kHeaderSize != row * height) return std::nullopt;
  return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// Reads `size` bytes at `offset` whole; false on an error or a file that ends
// sooner (one cut while it is read).
bool ReadAllAt(int fd, void* data, size_t size, off_t offset) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = pread(fd, p, size, offset);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// A new picture of `width` x `height` whose pixels `read(destination, offset,
// length)` gives from the cache file's bytes at `offset`: all at once where the
// picture's rows are as wide as the file's, else row by row. Null when a read
// fails.
template <typename Read>
SurfacePtr PictureFromPixels(int width, int height, Read read) {
  SurfacePtr picture = NewImageSurface(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  unsigned char* pixels = cairo_image_surface_get_data(picture.get());
  const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(picture.get()));
  const size_t row = static_cast<size_t>(width) * 4;
  bool whole = true;
  if (stride == row) {
    whole = read(pixels, kHeaderSize, row * static_cast<size_t>(height));
  } else {
    for (int y = 0; whole && y < height; ++y) {
      whole = read(pixels + static_cast<size_t>(y) * stride,
                   kHeaderSize + static_cast<size_t>(y) * row, row);
    }
  }
  if (!whole) return nullptr;
  cairo_surface_mark_dirty(picture.get());
  return picture;
}

}  // namespace

SurfacePtr ReadCachedPicture(std::string_view bytes) {
  const std::optional<std::pair<int, int>> size = CachedPictureSize(bytes, bytes.size());
  if (!size) return nullptr;
  return PictureFromPixels(size->first, size->second,
                           [&](unsigned char* to, size_t offset, size_t length) {
                             std::memcpy(to, bytes.data() + offset, length);
                             return true;
                           });
}

SurfacePtr LoadCachedPicture(const std::string& path) {
  // The pixels are read straight into a fresh picture: no copy between, and
  // nothing left mapped from a file another program could cut short. Only a
  // regular file is read, and opening never waits (a pipe of that name would
  // wait for a writer forever).
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  SurfacePtr picture;
  struct stat st {};
  char header[kHeaderSize];
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadAllAt(fd, header, sizeof header, 0)) {
    // The header is checked against the file's size, so the pixels' size is
    // known good before anything is made.
    const std::optional<std::pair<int, int>> size =
        CachedPictureSize(std::string_view(header, sizeof header), static_cast<size_t>(st.st_size));
    if (size) {
      picture = PictureFromPixels(size->first, size->second,
                                  [fd](unsigned char* to, size_t offset, size_t length) {
                                    return ReadAllAt(fd, to, length, static_cast<off_t>(offset));
                                  });
    }
  }
  close(fd);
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
