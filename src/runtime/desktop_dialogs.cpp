#include "runtime/desktop_dialogs.h"

#include <gtk/gtk.h>

#include <cctype>
#include <memory>

#include "runtime/desktop_internal.h"
#include "runtime/dialogs.h"

namespace rt {

namespace {

// Frees GLib strings.
struct GFreeDeleter {
  void operator()(char* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

std::string Trimmed(std::string_view s) {
  const size_t start = s.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const size_t end = s.find_last_not_of(' ');
  return std::string(s.substr(start, end - start + 1));
}

// The patterns of an entry: the comma-separated list between its parentheses.
std::vector<std::string> EntryPatterns(std::string_view entry) {
  std::vector<std::string> patterns;
  const size_t open = entry.find('(');
  const size_t close = entry.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return patterns;
  }
  std::string_view list = entry.substr(open + 1, close - open - 1);
  for (;;) {
    const size_t comma = list.find(',');
    const std::string pattern = Trimmed(list.substr(0, comma));
    if (!pattern.empty()) patterns.push_back(CaseInsensitiveGlob(pattern));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return patterns;
}

GtkWindow* Owner(RtWindowId owner) {
  GtkWindow* window = DesktopWindowOf(owner);
  return window ? window : DesktopMainWindow();
}

// A modal dialog over the program's windows, which may stay on top of others,
// inside the work area.
void MakeModal(GtkWidget* dialog, RtWindowId owner) {
  gtk_window_set_transient_for(GTK_WINDOW(dialog), Owner(owner));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  KeepInsideWorkArea(GTK_WINDOW(dialog));
}

// Runs a dialog to its answer. What the program changed is shown first.
int RunDialog(GtkWidget* dialog) {
  PumpDesktopEvents();
  return gtk_dialog_run(GTK_DIALOG(dialog));
}

GtkMessageType MessageType(int icon) {
  switch (icon) {
    case kIconQuestion: return GTK_MESSAGE_QUESTION;
    case kIconInformation: return GTK_MESSAGE_INFO;
    case kIconWarning: return GTK_MESSAGE_WARNING;
    default: return GTK_MESSAGE_OTHER;
  }
}

void ShowRefusal(GtkWidget* parent, const char* utf8Text) {
  GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(parent), GTK_DIALOG_MODAL,
                                          GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s", utf8Text);
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  KeepInsideWorkArea(GTK_WINDOW(box));
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

void AddFilters(GtkFileChooser* chooser, std::string_view typeList) {
  bool first = true;
  for (const DesktopFileType& type : ParseTypeList(typeList)) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, type.label.c_str());
    for (const std::string& pattern : type.patterns) {
      gtk_file_filter_add_pattern(filter, pattern.c_str());
    }
    gtk_file_chooser_add_filter(chooser, filter);  // the chooser owns it
    if (first) gtk_file_chooser_set_filter(chooser, filter);
    first = false;
  }
}

// Opens the dialog with the proposed name in the current folder, or, for a
// proposed path, with its name in its folder.
void Propose(GtkFileChooser* chooser, DesktopDialogKind kind, std::string_view proposedName) {
  const std::string proposed = Host().hostName(proposedName);
  const size_t slash = proposed.rfind('/');
  GText folder(slash == std::string::npos ? g_get_current_dir() : g_strndup(proposed.c_str(), slash + 1));
  gtk_file_chooser_set_current_folder(chooser, folder.get());
  const std::string name = proposed.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty()) return;
  if (kind == DesktopDialogKind::Save) {
    gtk_file_chooser_set_current_name(chooser, name.c_str());
    return;
  }
  GText path(g_build_filename(folder.get(), name.c_str(), nullptr));
  if (g_file_test(path.get(), G_FILE_TEST_IS_REGULAR)) {
    gtk_file_chooser_set_filename(chooser, path.get());
  }
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool EndsWithLetters(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameLetters(text.substr(text.size() - end.size()), end);
}

// The name field keeps one proposed extension (WithOneProposedExtension) as the
// user types, so that it always shows the name that will be saved.
void OnNameFieldChanged(GtkEditable* field, gpointer proposedUtf8) {
  GText text(gtk_editable_get_chars(field, 0, -1));
  const std::string typed(text.get());
  const auto& proposed = *static_cast<const std::string*>(proposedUtf8);
  const std::string kept = WithOneProposedExtension(typed, proposed);
  if (kept.size() == typed.size()) return;
  gtk_editable_delete_text(field, static_cast<gint>(g_utf8_strlen(kept.c_str(), -1)), -1);
}

void KeepOneProposedExtension(GtkWidget* dialog, std::string& proposedUtf8) {
  if (GtkWidget* field = FileChooserNameField(dialog)) {
    g_signal_connect(field, "changed", G_CALLBACK(OnNameFieldChanged), &proposedUtf8);
  }
}

// The file chooser enables its Save button a moment after a name is typed
// into an empty field, and Enter does nothing while the button is disabled: a
// name typed quickly and sent with Enter would be lost. Enter on a field that
// holds a name therefore answers Save at once, as the button would; the
// chooser still checks the name as it does for the button.
void OnNameFieldActivated(GtkEntry* field, gpointer dialog) {
  GtkWidget* save = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  if (!save || gtk_widget_get_sensitive(save) || gtk_entry_get_text_length(field) == 0) return;
  g_signal_stop_emission_by_name(field, "activate");
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
}

void AnswerEnterOnATypedName(GtkWidget* dialog) {
  if (GtkWidget* field = FileChooserNameField(dialog)) {
    g_signal_connect(field, "activate", G_CALLBACK(OnNameFieldActivated), dialog);
  }
}

// `note` (CP932, lines split at "\n") in a warning bar at the top of the
// dialog, above its files; each line without the blanks before it. Nothing for
// an empty note.
void ShowNote(GtkWidget* dialog, std::string_view note) {
  std::string text;
  for (std::string_view rest = note; !rest.empty();) {
    const size_t end = rest.find('\n');
    const std::string line = Trimmed(rest.substr(0, end));
    if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  if (text.empty()) return;
  GtkWidget* bar = gtk_info_bar_new();
  gtk_info_bar_set_message_type(GTK_INFO_BAR(bar), GTK_MESSAGE_WARNING);
  GtkWidget* label = gtk_label_new(Host().cp932ToUtf8(text).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  // A long path breaks where it must, not only at blanks.
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))), label);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_box_pack_start(GTK_BOX(content), bar, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(content), bar, 0);
  gtk_widget_show_all(bar);
}

// The chosen file as UTF-8; empty when the chooser gives none.
std::string ChosenUtf8(GtkFileChooser* chooser) {
  GText path(gtk_file_chooser_get_filename(chooser));
  if (!path) return {};
  GText utf8(g_filename_to_utf8(path.get(), -1, nullptr, nullptr, nullptr));
  return utf8 ? std::string(utf8.get()) : std::string();
}

// Why the chooser's pick cannot be taken, naming the letter CP932 would turn
// into another; nullptr where it can.
const char* PickRefusal(const std::string& utf8) {
  switch (utf8.empty() ? NameFit::Outside : Host().fitOfName(utf8)) {
    case NameFit::Taken:
      return nullptr;
    case NameFit::Backslash:
      return Utf8(u8"「\\」はフォルダの区切りになるため、このファイル名は使えません。別の名前にしてください。");
    case NameFit::YenSign:
      return Utf8(u8"「¥」は Shift-JIS で「\\」（フォルダの区切り）になるため、このファイル名は使えません。"
                  u8"別の名前にしてください。");
    case NameFit::Overline:
      return Utf8(u8"「‾」は Shift-JIS で「~」になるため、このファイル名は使えません。別の名前にしてください。");
    default:
      return Utf8(u8"このファイル名は使えません。別の名前にしてください。");
  }
}

}  // namespace

GtkWidget* FindWidgetOfType(GtkWidget* widget, const char* typeName) {
  if (g_strcmp0(G_OBJECT_TYPE_NAME(widget), typeName) == 0) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  struct Search {
    const char* typeName;
    GtkWidget* found;
  } search{typeName, nullptr};
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* s = static_cast<Search*>(data);
        if (!s->found) s->found = FindWidgetOfType(child, s->typeName);
      },
      &search);
  return search.found;
}

GtkWidget* FileChooserNameField(GtkWidget* dialog) {
  return FindWidgetOfType(dialog, "GtkFileChooserEntry");
}

std::string WithOneProposedExtension(std::string_view chosen, std::string_view proposedName) {
  const size_t dot = proposedName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(chosen);
  const std::string_view extension = proposedName.substr(dot);
  const size_t slash = chosen.rfind('/');
  const std::string_view name = chosen.substr(slash == std::string_view::npos ? 0 : slash + 1);
  // A stem before the two extensions: ".SIM.SIM" alone is a name of its own.
  if (name.size() <= 2 * extension.size() || !EndsWithLetters(name, extension)) {
    return std::string(chosen);
  }
  const std::string_view typed = chosen.substr(0, chosen.size() - extension.size());
  if (!EndsWithLetters(typed, extension)) return std::string(chosen);
  return std::string(typed);
}

std::string CaseInsensitiveGlob(std::string_view pattern) {
  if (pattern == "*.*") return "*";
  std::string glob;
  for (const char c : pattern) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u) && u < 0x80) {
      glob += '[';
      glob += static_cast<char>(std::toupper(u));
      glob += static_cast<char>(std::tolower(u));
      glob += ']';
    } else {
      glob += c;
    }
  }
  return glob;
}

std::vector<DesktopFileType> ParseTypeList(std::string_view typeList) {
  std::vector<DesktopFileType> types;
  for (;;) {
    const size_t semicolon = typeList.find(';');
    const std::string_view entry = typeList.substr(0, semicolon);
    if (!Trimmed(entry).empty()) types.push_back({Host().cp932ToUtf8(entry), EntryPatterns(entry)});
    if (semicolon == std::string_view::npos) break;
    typeList.remove_prefix(semicolon + 1);
  }
  return types;
}

int DesktopMessageBox(std::string_view text, std::string_view caption, int buttons, int icon,
                      RtWindowId owner) {
  const std::string utf8Text = Host().cp932ToUtf8(text);
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(icon),
                                          GTK_BUTTONS_NONE, "%s", utf8Text.c_str());
  MakeModal(box, owner);
  gtk_window_set_title(GTK_WINDOW(box), Host().cp932ToUtf8(caption).c_str());
  const bool withCancel = buttons != kButtonsOk;
  gtk_dialog_add_button(GTK_DIALOG(box), "OK", GTK_RESPONSE_OK);
  if (withCancel) gtk_dialog_add_button(GTK_DIALOG(box), Utf8(u8"キャンセル"), GTK_RESPONSE_CANCEL);
  const int byDefault = buttons == kButtonsOkCancelCancelDefault ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK;
  gtk_dialog_set_default_response(GTK_DIALOG(box), byDefault);
  // The default button also has the focus, so that Enter and the space bar press it.
  if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), byDefault)) {
    gtk_widget_grab_focus(button);
  }
  const int response = RunDialog(box);
  gtk_widget_destroy(box);
  // Closing the box is its Cancel; a box with OK alone can only be OK.
  return withCancel && response != GTK_RESPONSE_OK ? 1 : 0;
}

std::string DesktopFileDialog(DesktopDialogKind kind, std::string_view title,
                              std::string_view proposedName, std::string_view typeList,
                              std::string_view note, RtWindowId owner) {
  const bool save = kind == DesktopDialogKind::Save;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      Host().cp932ToUtf8(title).c_str(), nullptr,
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, Utf8(u8"キャンセル"),
      GTK_RESPONSE_CANCEL, save ? Utf8(u8"保存") : Utf8(u8"開く"), GTK_RESPONSE_ACCEPT, nullptr);
  MakeModal(dialog, owner);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, save);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  AddFilters(chooser, typeList);
  Propose(chooser, kind, proposedName);
  ShowNote(dialog, note);
  // The name alone: a proposed path's folders play no part in the name field.
  std::string proposedUtf8 = Host().cp932ToUtf8(proposedName);
  proposedUtf8.erase(0, proposedUtf8.rfind('/') + 1);
  if (save) {
    KeepOneProposedExtension(dialog, proposedUtf8);
    AnswerEnterOnATypedName(dialog);
  }
  std::string chosen(kDialogCancelled);
  while (RunDialog(dialog) == GTK_RESPONSE_ACCEPT) {
    const std::string utf8 = ChosenUtf8(chooser);
    const char* refusal = PickRefusal(utf8);
    if (!refusal) {
      chosen = utf8;
      break;
    }
    ShowRefusal(dialog, refusal);
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

}  // namespace rt
