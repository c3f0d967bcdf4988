// The parcel work file "K.D" in the parcel commands: a new parcel's block held
// until its end, the vertices of stored parcels, and the walk that lists and
// labels them. The layout, its reader and its writer are files/parcel_records.
#pragma once

#include <string>
#include <vector>

#include "files/parcel_records.h"

struct App;

namespace area {

// The block of a new parcel, written whole or not at all: BeginParcelBlock
// starts it with its head record (ParcelHeadRecord), AddToParcelBlock adds a
// record, and FinishParcelBlock adds "D99," and appends the block to "K.D" in
// one write, which a failure takes back whole. Until then the block is held in
// memory (State::ParcelBlock), so that an error, a jump or an abandoned figure
// on the way leaves the file without any part of it; a block begun again
// replaces one never finished.
void BeginParcelBlock(App& app, std::string head);
void AddToParcelBlock(App& app, std::string record);
void FinishParcelBlock(App& app);

// The vertex of a stored boundary point for the walk's label: the stored number
// when its point still has the stored name, else the lowest-numbered point of
// that name, else the stored number; -1 when that is no point of the table.
int WalkVertex(const App& app, const StoredVertex& v);
// The vertex for loading a parcel: the highest-numbered point whose name is the
// stored one (a name with a numeric value gets back its leading blank), else
// the stored number; -1 when that is no point of the table.
int SearchVertex(const App& app, const StoredVertex& v);

}  // namespace area

// The walk over the parcel file before every land-number prompt: lists the land
// numbers, rebuilds the parcel labels when ParcelLabelsLoaded is 0, draws them,
// leaves ParcelNumber at the number a new parcel gets and prints the summary
// line of the parcel just finished with the command's totals.
void ReadParcelFile(App& app);
