// BankUnjoiner3: the batch window over a range of carts.
#include "tools/cartbatch/frmUnjoiner.h"
#include "tools/common/program/ToolProgram.h"

int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::BankUnjoinerApplication(), [] {
        return orvale::RunBatchProgram([] { return std::make_unique<orvale::frmUnjoiner>(); });
    });
}
