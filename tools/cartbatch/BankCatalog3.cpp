// BankCatalog3: lists a range of carts to a CSV file.
#include "tools/cartbatch/CBCatalog.h"
#include "tools/common/program/ToolProgram.h"

int main(int argc, char** argv) {
    return orvale::RunToolProgram(argc, argv, orvale::BankCatalogApplication(), [] { return orvale::CBCatalogMain(); });
}
