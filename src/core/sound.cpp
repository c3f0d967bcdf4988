/*
 * Plays named wave files through an MCI command and pairs the chord sound with a coloured refusal
 * line.
 */
#include "core/sound.h"

#include <string>

#include "core/app.h"
#include "runtime/console.h"
#include "runtime/sound.h"

void PlaySound(App& app, std::string_view file) {
  RtMciCommand(app.shell.PlaySoundPrefix + std::string(file));
}

void SayRefusal(App& app, std::string_view message) {
  PlaySound(app, "chord.wav");
  RtColor(2);
  RtPrintStr(message, true);
  RtColor(7);
}
