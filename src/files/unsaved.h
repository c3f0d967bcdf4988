// What of the job would be lost if the program ended now. Three things live
// where an end of the program drops them: the job's points and lines (in
// memory, kept by the job file), the parcels (in the work file "K.D", which the
// end removes; kept only by a SIMA file) and the field book (in memory; kept
// only by a field-book file). Each is compared, as a fingerprint, with what was
// last written to or read whole from its file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct App;

namespace files {

// A fingerprint: 0 for nothing worth keeping (no point in use and no line, an
// empty "K.D", an empty field book), otherwise a hash that is never 0.
struct Fingerprints {
  uint64_t job = 0;
  uint64_t parcels = 0;
  uint64_t fieldBook = 0;
};

struct UnsavedChanges {
  bool job = false;
  bool parcels = false;
  bool fieldBook = false;
  bool Any() const { return job || parcels || fieldBook; }
};

// Something not empty whose fingerprint differs from the one saved.
UnsavedChanges UnsavedOf(const Fingerprints& now, const Fingerprints& saved);

// The fingerprints of the job now. The points are those in use, up to the
// highest; vertex 1 counts as a polyline start whatever its type, as the main
// menu makes it.
uint64_t JobFingerprint(const App& app);
uint64_t ParcelFingerprint(const App& app);
uint64_t FieldBookFingerprint(const App& app);
Fingerprints FingerprintsOf(const App& app);
UnsavedChanges FindUnsavedChanges(const App& app);

// After the job's points and lines were written whole to `jobFile` (a point
// list or a SIMA file) or read whole from it.
void MarkJobSaved(App& app, const std::string& jobFile);
// The job in memory no longer comes from any file (a new job).
void ForgetJobFile(App& app);
// After "K.D" was written to a SIMA file or read from one.
void MarkParcelsSaved(App& app);
// After the whole field book was written to a file or read from one.
void MarkFieldBookSaved(App& app);

// The end's question (CP932): what is not saved, where parcels and the field
// book are kept, and whether to end without saving.
std::string UnsavedQuestionText(const UnsavedChanges& unsaved);
// The second question: save the job to `fileName` (empty: a file still to be
// chosen) and end. `withParcels` when that file is a SIMA file, which keeps them.
std::string SaveJobQuestionText(std::string_view fileName, bool withParcels);
// One line for standard error (ASCII, without "krn: " and the line end): which
// changes an end that nobody could answer has dropped; "" when none.
std::string DroppedChangesNote(const UnsavedChanges& unsaved);

// The job file is a SIMA file (".SIM" in any case).
bool IsSimaJobFile(std::string_view path);

}  // namespace files
