// BankCaptionLoader3: cart titles from a CSV file onto a range of carts.
#include "tools/cartbatch/frmCaptionLoader.h"
#include "tools/common/program/ToolProgram.h"

int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::BankCaptionLoaderApplication(), [] {
        return orvale::RunBatchProgram([] { return std::make_unique<orvale::frmCaptionLoader>(); });
    });
}
