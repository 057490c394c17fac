// BankCatalog3: lists a range of carts to a CSV file.  Built twice from this
// file: the listing itself, without widgets, and its window build.
#include "tools/cartbatch/CBCatalog.h"
#include "tools/common/program/ToolProgram.h"

int main(int argc, char** argv) {
#ifdef ORVALE_LISTING_ONLY
    return orvale::RunConsoleToolProgram(argc, argv, orvale::BankCatalogApplication(), [] { return orvale::CBCatalogMain(); });
#else
    return orvale::RunToolProgram(argc, argv, orvale::BankCatalogApplication(), [] { return orvale::CBCatalogMain(); });
#endif
}
