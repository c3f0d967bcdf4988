// The pointer file: an input is KRN2000.INI in the Windows folder, read by the
// first steps of start-up with a file named on the command line. Its line names
// the data folder; the scratch folder holds a data folder "data" with a settings
// file for inputs that name it. The pointer file that a start without a file
// then writes names the folder the next start with a file takes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "core/app.h"
#include "shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunInput([&] {
    const fuzz::Scratch& scratch = fuzz::Scratch::Get();
    fuzz::WriteFile(scratch / "windows/KRN2000.INI", data, size);
    std::filesystem::create_directory(scratch / "data");
    std::ofstream(scratch / "data/KRN2000.DEF", std::ios::binary)
        << "ZD=3 \r\nTN=100 \r\nGAMEN=1 \r\nMOX=1.25 \r\n";
    App app;
    app.shell.CommandLine = "JOB.PRN";
    shell::FindFoldersAndSettings(app);
    // The round trip: a start without a file, in the folder the read left
    // current, writes the pointer file; the next start with a file takes that
    // folder back as its data folder.
    App writer;
    shell::FindFoldersAndSettings(writer);
    App again;
    again.shell.CommandLine = "JOB.PRN";
    shell::FindFoldersAndSettings(again);
    if (again.shell.DataFolder != writer.shell.ProgramFolder) {
      fuzz::Violated("the pointer file names " + fuzz::LineAround(writer.shell.ProgramFolder, 0) +
                     ", the start that read it took " + fuzz::LineAround(again.shell.DataFolder, 0));
    }
  });
  return 0;
}
