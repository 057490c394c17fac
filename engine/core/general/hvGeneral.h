// The general helper module: the debug log, the problem reporter, the
// parameter-text readers and the small file and byte helpers.
#pragma once
#include "engine/core/general/DebugLog.h"
#include "engine/core/general/ParameterText.h"
#include "engine/core/general/ProblemReport.h"
#include "engine/core/general/SmallHelpers.h"
#include "engine/core/general/TextFiles.h"
