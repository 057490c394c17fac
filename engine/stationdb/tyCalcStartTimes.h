// What a caller asks of the start-time calculation of one hour, and what it
// gets back.  The caller fills the inputs, passes the record by reference and
// reads the outputs from it.
#pragma once
#include "components/common/hvcomct3.h"

namespace orvale {

struct tyCalcStartTimes {
    double rStartIndex = 0.0;             // entries after this reference are timed; 0: none given
    bool bUseAutoFadeInfo = false;        // time to fade points and leave dropped entries out
    tySerialDate sdBaseStartTime;         // the start of the first entry after rStartIndex
    bool bUpdateLogEntries = false;       // store what changed, give the hour start the hour's total
    double rReturnNextTimeEvent = 0.0;    // out: the next timed event after rStartIndex
    tySerialDate sdReturnNextTimeEvent;   // out: when it falls
    bool bReturnTotalHourTime = false;    // result: the hour's total, else the total to the next event
    bool bReturnChangesMade = false;      // out: set when an entry was stored, never cleared
};

} // namespace orvale
