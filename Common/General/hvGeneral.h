// The general helper module: the debug log, the problem reporter, the
// parameter-text readers and the small file and byte helpers.
#pragma once
#include "Common/General/DebugLog.h"
#include "Common/General/ParameterText.h"
#include "Common/General/ProblemReport.h"
#include "Common/General/SmallHelpers.h"
#include "Common/General/TextFiles.h"
