// RundownSoundMover3: keeps a second Cartbank supplied with the audio the
// coming hours of the scheduled log need.
#include "tools/common/program/ToolProgram.h"
#include "tools/soundmover/frmRundownSoundMover.h"

int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::RundownSoundMoverApplication(),
                                  [] { return orvale::RundownSoundMoverMain(); });
}
