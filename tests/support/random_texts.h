// Test helper: random texts put together from given pieces, the same on every
// run, for comparing a routine with a reference over many inputs.
#pragma once

#include <random>
#include <string>
#include <vector>

// `count` texts, each of `fewest` to `most` pieces drawn from `pieces`.
inline std::vector<std::string> RandomTexts(const std::vector<std::string>& pieces, int count, int fewest,
                                            int most) {
  std::mt19937 random(76);
  std::vector<std::string> texts;
  for (int n = 0; n < count; ++n) {
    std::string text;
    const int length = fewest + static_cast<int>(random() % static_cast<unsigned>(most - fewest + 1));
    for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
    texts.push_back(text);
  }
  return texts;
}
