// Wave files and a sound theme for the tests of sounds.
#pragma once

#include <cstdint>
#include <string>

// `milliseconds` of silence as a mono 8 kHz 16-bit wave file.
inline std::string SilentWave(uint32_t milliseconds) {
  const uint32_t samples = 8 * milliseconds;
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  auto u32 = [&](uint32_t v) { return u16(uint16_t(v)) + u16(uint16_t(v >> 16)); };
  return "RIFF" + u32(36 + 2 * samples) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
         u32(16000) + u16(2) + u16(16) + "data" + u32(2 * samples) + std::string(2 * samples, '\0');
}

// The index of a sound theme "freedesktop" of the test's own, its sounds in
// sounds/freedesktop/stereo/ of a data folder (XDG_DATA_HOME).
inline constexpr char kSoundThemeIndex[] =
    "[Sound Theme]\nName=freedesktop\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n";
