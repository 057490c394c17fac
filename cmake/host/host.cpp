// A tiny playout host, built against an installed prefix: it makes a cart
// record and the engine root and prints what they say.
#include "cartbank/cHardDiskItem.h"
#include "engine/core/cOrvale3.h"
#include "orvale_version.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    orvale::cHardDiskItem cart;
    cart.EndType = orvale::cheEnd;
    orvale::cOrvale3 engine;
    std::printf("host: cart ends \"%s\"; engine %s\n", qPrintable(cart.EndTypeDescription(false)),
                engine.ClassId);
    return 0;
}
