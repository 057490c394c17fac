// Export macro of the data structure library: marks its public classes.
#pragma once

#define HVDATASTORES_EXPORT __attribute__((visibility("default")))
