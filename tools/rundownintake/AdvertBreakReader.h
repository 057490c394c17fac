// Finding the adverts of one break in a day's advert log: the file is read
// forward once per day; a break at time w takes the lines from the first
// line at w to the next blank line, those of the station's transmitter
// chain (all lines when no chain is set).
#pragma once
#include "tools/rundownintake/LogFileText.h"
#include <QString>
#include <QStringList>

namespace orvale::rundownintake {

class cAdvertBreakReader {
public:
    explicit cAdvertBreakReader(cLogLines file) : file_(std::move(file)) {}

    // Reads on while the current line is earlier than the break's time (in
    // whole seconds); true when the current line is at that time.  Before
    // the first read the current line counts as earlier than any break.
    bool Locate(int32_t breakSeconds);
    // The lines of the break that starts at the current line, up to the
    // first blank line, that the chain takes.  corrupt: a taken line had
    // neither a cart nor a title; gathering stops there.
    QStringList Gather(const QString& chainCode, bool& corrupt);

private:
    void readLine();

    cLogLines file_;
    QString line_;
    int32_t lineSeconds_ = -1;
    bool started_ = false;
};

} // namespace orvale::rundownintake
