// An ordered, 1-based list of cart records: the carts with hooks, the carts an
// hour is made from, the carts the browser hands to the pad.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "engine/export.h"
#include "engine/stationdb/cItemList.h"

namespace orvale {

class HVORVALE3_EXPORT cHardDiskItems : public cItemList<cHardDiskItem> {};

} // namespace orvale
