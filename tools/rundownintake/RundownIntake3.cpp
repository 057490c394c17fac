// RundownIntake3: imports music and advert logs into a station database's scheduled log.
#include "tools/common/program/ToolProgram.h"
#include "tools/rundownintake/LogImportProgram.h"

int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::RundownIntakeApplication(), [] { return orvale::RundownIntakeMain(); });
}
