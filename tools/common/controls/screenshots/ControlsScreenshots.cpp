// Renders the tools' shared controls into PNG files: the file path control
// with its caption to the left, above, and disabled; the date and hour
// picker closed and with its calendar open.
#include "engine/screenshots/ScreenshotProgram.h"
#include "tools/common/controls/uDatePicker.h"
#include "tools/common/controls/uFilePathBrowse.h"
#include "platform/VbText.h"
#include <QPushButton>

using namespace orvale;

// Hands the screenshot runner a function that builds each control, fills it and saves its picture
// into the given folder. Every control lives in its own scope, so no state passes from one picture
// to the next. A failed save does not stop the later ones, because ok only gathers the results,
// and the runner gets the sum of them.
int main(int argc, char** argv) {
    return screenshots::Run(argc, argv, "controls-screenshots", [](const QString& out) {
        bool ok = true;
        {
            uFilePathBrowse path;
            path.resize(420, 26);
            path.SetCaption(QStringLiteral("Export file"));
            // Comes after the caption because setting the orientation lays out the parts; a new
            // caption alone does not move the path box.
            path.SetOrientation(0);
            path.SetFilePath(QStringLiteral("c:\\exports\\week51.xml"));
            ok &= screenshots::SaveWidget(path, out, QStringLiteral("uFilePathBrowse-left"));
        }
        {
            uFilePathBrowse path;
            path.resize(420, 50);
            path.SetCaption(QStringLiteral("Select a CSV File to Import"));
            path.SetOrientation(1);
            path.SetFilePath(QStringLiteral("c:\\imports\\titles.csv"));
            path.SetEnabled(false);
            ok &= screenshots::SaveWidget(path, out, QStringLiteral("uFilePathBrowse-above-disabled"));
        }
        for (const bool open : {false, true}) {
            uDatePicker picker;
            picker.SetEarliestDate(tySerialDate{38353, 0.0f});
            // A new picker ends at 6 July 2009, so the limit has to rise before SetDate, or the
            // day in 2026 would be cut back to it.
            picker.SetLatestDate(tySerialDate{50000, 86399.99f});
            tySerialDate moment{int32_t(platform::vb::DateSerial(2026, 12, 21)), 14 * 3600.0f};
            picker.SetDate(moment);
            picker.SetBackColour(0x00D1A89F);
            picker.SetForeColour(0x00FFFFFF);
            // Checking the button opens the calendar and enlarges the control at once, so it has
            // to happen before the picture is taken.
            if (open) picker.chkDate->setChecked(true);
            ok &= screenshots::SaveWidget(picker, out, open ? QStringLiteral("uDatePicker-open") : QStringLiteral("uDatePicker"));
        }
        return ok;
    });
}
