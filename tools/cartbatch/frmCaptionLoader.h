// BankCaptionLoader3's window: titles (and on request the timing points and
// the ending) read from a headed CSV file onto the carts its records name,
// for the records whose cart lies in the range.  Besides the Start button it
// has an automatic run from the command line:
//   /START=<cart> /END=<cart> /FILE=<file> [/SEPARATOR=<text>] [/TIMINGS]
//   [/CARTCHUNK] [/AUTORUN] [/SILENT]
#pragma once
#include "tools/cartbatch/BatchWindow.h"
#include "tools/common/ApplicationInfo.h"

class QCheckBox;

namespace orvale {

class uFilePathBrowse;

tyApplicationInfo BankCaptionLoaderApplication();

class frmCaptionLoader : public BatchWindow {
    Q_OBJECT
public:
    explicit frmCaptionLoader(QWidget* parent = nullptr);

    // The start-up: the edit right, the switches, and with "/AUTORUN" the
    // import itself.  False when the window is not to be shown.
    bool Load() override;
    int ExitStatus() const override { return exitStatus_; }
    // The import run; Silent leaves out the completion message.
    // True when the run went through (stopped or not), false when a check
    // refused it, the file could not be opened, it names no cart column or
    // a cart could not be saved.
    bool ImportList(bool Silent);

    uFilePathBrowse* uCSVBrowser;
    QCheckBox* chkImportTiming;
    QCheckBox* chkUpdateCartChunk;

protected:
    bool StartupChecks() override { return true; }
    QString Confirmation() const override;
    bool ProcessCart(const QString&, cHardDiskItem&) override { return false; }
    void StartClicked() override;

private:
    // Reads one record, the one that starts on `line` of the file, onto its
    // cart; true when the cart was saved.  A save that failed, a cart in use
    // by another program, a cart the user may not edit, a record naming no
    // cart or holding a text the cart cannot store as it stands, and (the
    // cart saved) audio whose length could not be read or a cart chunk asked
    // for and not written add a line to *failures naming it and the reason;
    // a record outside the range, or without a cart number, adds none.
    bool ImportRecord(const QStringList& record, const QStringList& fieldNames, int64_t line, const QString& start,
                      const QString& end, bool timing, bool cartChunk, QStringList* failures);
    void ShowUsage() const;

    QString separator_;   // "/SEPARATOR": splits the file in place of its own separator
    int exitStatus_ = 1;
};

} // namespace orvale
