// The program's sounds: a wave file of the Windows folder's media folder.
#pragma once

#include <string_view>

struct App;

// Plays PlaySoundPrefix + `file` ("ding.wav") without waiting.
void PlaySound(App& app, std::string_view file);

// A refusal: the chord, then `message` in red (colour 2) on a line of its own,
// and the normal colour (7) again.
void SayRefusal(App& app, std::string_view message);
