// Deleting registered parcels: the block leaves "K.D" and its outline leaves
// the area lines.
#pragma once

struct App;

// The register's "K": asks "削除地番= " (through EditParcelRegister in
// ParcelDeletionMode) and deletes each land number given, until Enter alone.
void DeleteParcelCommand(App& app);
// Deletes the first parcel listed under CurrentLotNumber (without "@") from
// "K.D", switches its outline segments off and leaves CurrentLotNumber "\"
// when a block went. The file is read as every parcel command reads it and
// rewritten through its one writer, replaced only when the new one is whole; a
// land number that is not in the file changes nothing and says nothing.
void DeleteParcelFromFile(App& app);
