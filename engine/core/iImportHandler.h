// Through this a caller of the cart import wizard follows an import run and
// can stop it.  The engine's own bodies answer false, which cancels a run.
#pragma once
#include "engine/export.h"
#include <QString>

namespace orvale {

class HVORVALE3_EXPORT iImportHandler {
public:
    static constexpr const char* InterfaceId = "{183EF081-D887-45E4-8FE8-586917208AF0}";
    static constexpr const char* ClassId = "{A21E067A-3907-45E2-BC0F-71D310B488A3}";

    virtual ~iImportHandler();
    // Asked once before the first item of a run: false cancels the run.
    virtual bool PreImportAudio() { return false; }
    // Told of each source file that became a cart: false ends the run.
    virtual bool AudioImported(const QString& Filename, const QString& HDReference) { return false; }
};

} // namespace orvale
