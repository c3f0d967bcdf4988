// Windows bitmaps as scanners write them: 1, 4 and 8 bits a pixel through a
// palette, and 24 bits, bottom-up or top-down. The files are put together here
// byte by byte from the layout of the format, and each pixel is checked against
// the colour the palette gives it.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/bitmap_file.h"
#include "runtime/errors.h"
#include "runtime/graphics.h"
#include "runtime/runtime.h"
#include "support/bmp_file.h"
#include "support/raised_error.h"
#include "temp_folder.h"

namespace {

using namespace std::string_literals;
using bmp_file::BmpFile;
using bmp_file::Bytes;

// The picture's pixels, row by row from the top, as 0xRRGGBB.
std::vector<std::vector<uint32_t>> Pixels(cairo_surface_t* s) {
  cairo_surface_flush(s);
  std::vector<std::vector<uint32_t>> rows;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                        y * cairo_image_surface_get_stride(s));
    std::vector<uint32_t> r;
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x) r.push_back(row[x] & 0xFFFFFF);
    rows.push_back(r);
  }
  return rows;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
                   kBlack = 0x000000, kGrey = 0x808080;

TEST(BmpPicture, PaletteDepthsAndRowOrders) {
  const struct {
    const char* what;
    BmpFile file;
    std::vector<std::vector<uint32_t>> expected;  // from the top
  } cases[] = {
      // 1 bit: 10 pixels a row, the leftmost in the byte's highest bit; the
      // bottom row comes first in the file.
      {"1 bit",
       {10, 2, 1, {kWhite, kBlack}, 0, 0, {"\x0F\xC0"s, "\xA0\x80"s}},
       {{kBlack, kWhite, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack, kWhite},
        {kWhite, kWhite, kWhite, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack}}},
      // 4 bits: two pixels a byte, high nibble first; 3 colours used.
      {"4 bit",
       {3, 1, 4, {kRed, kGreen, kBlue}, 3, 0, {"\x12\x00"s}},
       {{kGreen, kBlue, kRed}}},
      // 8 bits, top-down (negative height): the first row in the file is the top.
      {"8 bit top-down",
       {2, -2, 8, {kRed, kGreen, kBlue, kGrey}, 4, 0, {"\x03\x01"s, "\x02\x00"s}},
       {{kGrey, kGreen}, {kBlue, kRed}}},
      // An index past the colours used shows black, never a byte beyond them.
      {"8 bit index past palette",
       {2, 1, 8, {kWhite}, 1, 0, {"\x00\x05"s}},
       {{kWhite, kBlack}}},
      // 24 bits: blue, green, red a pixel.
      {"24 bit",
       {2, 1, 24, {}, 0, 0, {"\x00\x00\xFF\xFF\x80\x00"s}},
       {{kRed, 0x0080FF}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const rt::SurfacePtr picture = rt::ReadBmpPicture(Bytes(c.file));
    ASSERT_TRUE(picture);
    EXPECT_EQ(Pixels(picture.get()), c.expected);
  }
}

TEST(BmpPicture, FilesThatHoldNoSuchPictureAreRefused) {
  const BmpFile good{2, 1, 8, {kRed, kGreen}, 2, 0, {"\x00\x01"s}};
  ASSERT_TRUE(rt::ReadBmpPicture(Bytes(good)));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"run-length compressed", [&] { BmpFile f = good; f.compression = 1; return Bytes(f); }()},
      {"16 bits", [&] { BmpFile f = good; f.bits = 16; f.palette = {}; return Bytes(f); }()},
      {"more colours than 1 bit indexes",
       [&] { BmpFile f = good; f.bits = 1; f.coloursUsed = 3; return Bytes(f); }()},
      {"palette past the end", Bytes(good).substr(0, 14 + 40 + 4)},
      {"pixels past the end", Bytes(good).substr(0, Bytes(good).size() - 1)},
      {"no width", [&] { BmpFile f = good; f.width = 0; return Bytes(f); }()},
      {"not a bitmap", "PK" + Bytes(good).substr(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(rt::ReadBmpPicture(c.bytes));
  }
}

TEST(BmpPicture, LoadedLikeAnyPicture) {
  Runtime runtime;
  RuntimeScope scope{runtime};
  TempFolder folder;
  WriteHostFile(folder / "scan.bmp", Bytes({300, 200, 1, {kWhite, kBlack}, 0, 0,
                                            std::vector<std::string>(200, std::string(40, '\0'))}));
  RtBitmap bitmap;
  ASSERT_TRUE(RtLoadPicture(bitmap, folder / "scan.bmp"));
  EXPECT_EQ(bitmap.pixelWidth(), 300);
  EXPECT_EQ(bitmap.pixelHeight(), 200);
}

// The header of a 24-bit bitmap `width` by `height` (bottom-up), its pixels
// left to the caller.
std::string Bmp24Header(int32_t width, int32_t height) {
  return Bytes({width, height, 24, {}, 0, 0, {}});
}

// The first bytes of a PNG file: its signature and an IHDR of that size.
std::string PngHead(uint32_t width, uint32_t height) {
  std::string b = "\x89PNG\r\n\x1a\n"s + "\0\0\0\x0dIHDR"s;
  for (const uint32_t v : {width, height}) {
    for (int i = 3; i >= 0; --i) b += static_cast<char>(v >> (8 * i) & 0xFF);
  }
  return b + "\x08\x02\0\0\0"s;
}

TEST(PictureSize, TakenFromTheHeaderOfAPngOrABitmap) {
  const struct {
    const char* what;
    std::string head;
    uint64_t width, height;  // 0: no size
    bool png;
  } cases[] = {
      {"png", PngHead(16000, 12000), 16000, 12000, true},
      {"bitmap", Bmp24Header(300, 200), 300, 200, false},
      {"top-down bitmap", Bmp24Header(300, -200), 300, 200, false},
      {"compressed bitmap", [] { std::string b = Bmp24Header(300, 200); b[30] = 1; return b; }(), 0, 0, false},
      {"no width", Bmp24Header(0, 200), 0, 0, false},
      {"png of no height", PngHead(5, 0), 0, 0, false},
      {"cut short", Bmp24Header(300, 200).substr(0, 20), 0, 0, false},
      {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<rt::PictureSize> size = rt::PictureSizeOfHeader(c.head);
    ASSERT_EQ(size.has_value(), c.width != 0);
    if (!size) continue;
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
    EXPECT_EQ(size->png, c.png);
  }
  // The file, and 4 bytes a pixel (a PNG is decoded, then copied).
  EXPECT_EQ(rt::PictureMemoryNeed({16000, 16000, false}, 768000054), 768000054u + 1024000000u);
  EXPECT_EQ(rt::PictureMemoryNeed({100, 10, true}, 50), 50u + 8000u);
}

// A file whose header promises more than the program will hold is refused as
// too large (error 7) from its first bytes: the rest is never read.
TEST(PictureSize, APictureLargerThanTheProgramHoldsIsRefusedFromItsHeader) {
  Runtime runtime;
  RuntimeScope scope{runtime};
  TempFolder folder;
  const struct {
    const char* what;
    std::string head;
  } cases[] = {
      {"a bitmap wider than a side may be", Bmp24Header(20000, 10)},
      {"a bitmap higher than a side may be", Bmp24Header(10, -20000)},
      {"a png wider than a side may be", PngHead(100000, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHostFile(folder / "big", c.head);
    RtBitmap bitmap;
    EXPECT_EQ(RaisedError([&] { RtLoadPicture(bitmap, folder / "big"); }), kErrOutOfMemory);
    EXPECT_TRUE(bitmap.empty());
  }
}

// Loads the picture at `path` with the address space limited to 600 MB above
// what the process uses now, and ends the process with the error number raised
// (0 when none).
[[noreturn]] void LoadUnderAddressSpaceLimit(const std::string& path) {
  Runtime runtime;
  RuntimeScope scope{runtime};
  std::ifstream statm("/proc/self/statm");
  uint64_t pages = 0;
  statm >> pages;
  const rlim_t room = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 600000ULL * 1024;
  const rlimit limit{room, room};
  if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
  RtBitmap bitmap;
  _exit(RaisedError([&] { RtLoadPicture(bitmap, path); }));
}

// Under that limit a 16000 x 16000 bitmap of 768 MB (a sparse file: only its
// header is written) is refused as too large before anything is allocated: the
// process lives on to say so.
TEST(PictureSize, AnAddressSpaceLimitIsHonouredBeforeTheFileIsRead) {
  TempFolder folder;
  const std::string path = folder / "BIG.BMP";
  WriteHostFile(path, Bmp24Header(16000, 16000));
  ASSERT_EQ(truncate(path.c_str(), 14 + 40 + 16000LL * 48000), 0);
  EXPECT_EXIT(LoadUnderAddressSpaceLimit(path), ::testing::ExitedWithCode(kErrOutOfMemory), "");
}

}  // namespace
