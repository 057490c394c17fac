// BankCaptionShifter3: the batch window over a range of carts.
#include "tools/cartbatch/frmCaptionShifter.h"
#include "tools/common/program/ToolProgram.h"

int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::BankCaptionShifterApplication(), [] {
        return orvale::RunBatchProgram([] { return std::make_unique<orvale::frmCaptionShifter>(); });
    });
}
