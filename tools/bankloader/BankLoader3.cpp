// BankLoader3: imports audio files, folders and transport files into carts.
#include "tools/bankloader/CBLoader.h"
#include "tools/common/program/ToolProgram.h"

int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::BankLoaderApplication(), [] { return orvale::CBLoaderMain(); });
}
