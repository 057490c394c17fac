// RundownOutput3: the log export tool.
#include "tools/common/program/ToolProgram.h"
#include "tools/rundownoutput/RundownOutput.h"

// The description is built up front; the run itself is passed as a callback.
int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::RundownOutputApplication(), [] { return orvale::RundownOutputMain(); });
}
