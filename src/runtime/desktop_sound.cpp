#include "runtime/desktop_sound.h"

#include <canberra.h>
#include <gtk/gtk.h>

#include <array>
#include <string>
#include <utility>

#include "runtime/sound_state.h"

namespace rt {

struct EventSounds {
  ca_context* context = nullptr;
};

namespace {

constexpr char kApplicationName[] = "krn";

// Each sound goes into the sound service's own cache and is played from there:
// a sound the service plays from its cache goes on after the program has gone,
// so the end's sound is heard whole while the program ends at once. (A sound
// the service cannot cache, as through ALSA, ends with the program.)
constexpr char kPlayFromTheServiceCache[] = "permanent";

// The program's waves and the events of the freedesktop sound naming that carry
// their meaning to the user's sound theme.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kEventSounds{{
    {"start.wav", "button-pressed"},   // a mouse pick taken
    {"ding.wav", "message"},           // a point stored, a file saved
    {"notify.wav", "complete"},        // a read or send finished
    {"recycle.wav", "trash-empty"},    // a deletion
    {"chord.wav", "dialog-error"},     // an error
    {"tada.wav", "service-logout"},    // the program ends
    {"chimes.wav", "complete"},        // a calculation or renaming pass finished
}};

// The theme the user chose for event sounds and whether they are on, as the
// desktop's settings say; nothing is changed without a display.
void ApplyDesktopSettings(ca_context* context) {
  GtkSettings* settings = gdk_display_get_default() ? gtk_settings_get_default() : nullptr;
  if (!settings) return;
  gchar* theme = nullptr;
  gboolean enabled = TRUE;
  g_object_get(settings, "gtk-sound-theme-name", &theme, "gtk-enable-event-sounds", &enabled,
               nullptr);
  if (theme && *theme) {
    ca_context_change_props(context, CA_PROP_CANBERRA_XDG_THEME_NAME, theme, nullptr);
  }
  ca_context_change_props(context, CA_PROP_CANBERRA_ENABLE, enabled ? "1" : "0", nullptr);
  g_free(theme);
}

// Never waits for a sound still playing: the program ends at once.
void CloseEventSounds(EventSounds* sounds) {
  ca_context_destroy(sounds->context);
  delete sounds;
}

// Whether two names are the same but for the case of their ASCII letters.
bool SameAsciiLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (g_ascii_tolower(a[i]) != g_ascii_tolower(b[i])) return false;
  }
  return true;
}

// The state's connection to the sound service, made at the first use; null when
// the service cannot be reached.
EventSounds* Open(SoundState& state) {
  if (!state.eventSounds) {
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS) return nullptr;
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, kApplicationName, nullptr);
    ApplyDesktopSettings(context);
    state.eventSounds = {new EventSounds, EventSoundsDeleter{&CloseEventSounds}};
    state.eventSounds->context = context;
  }
  return state.eventSounds.get();
}

int Play(EventSounds& sounds, std::string_view eventId) {
  ca_proplist* properties = nullptr;
  if (ca_proplist_create(&properties) != CA_SUCCESS) return CA_ERROR_OOM;
  ca_proplist_sets(properties, CA_PROP_EVENT_ID, std::string(eventId).c_str());
  ca_proplist_sets(properties, CA_PROP_CANBERRA_CACHE_CONTROL, kPlayFromTheServiceCache);
  const int result = ca_context_play_full(sounds.context, 0, properties, nullptr, nullptr);
  ca_proplist_destroy(properties);
  return result;
}

}  // namespace

std::string_view EventSoundId(std::string_view waveFileName) {
  for (const auto& [wave, event] : kEventSounds) {
    if (SameAsciiLetters(waveFileName, wave)) return event;
  }
  return {};
}

bool PlayEventSound(SoundState& state, std::string_view waveFileName) {
  const std::string_view eventId = EventSoundId(waveFileName);
  if (eventId.empty()) return false;
  EventSounds* sounds = Open(state);
  if (!sounds) return false;
  const int result = Play(*sounds, eventId);
  return result == CA_SUCCESS || result == CA_ERROR_DISABLED;
}

}  // namespace rt
