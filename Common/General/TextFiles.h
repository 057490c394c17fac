// Reading one line of an open text file, and making a new temporary file.
#pragma once
#include <QString>

class QIODevice;

namespace orvale {

// The next line of a file open for reading: carriage returns are dropped, a
// line feed ends the line.  An empty text for an empty line, at the end of the
// file, for a device that is null or not open for reading, and on a read
// error (what was read of the line is then discarded).  The bytes are text of
// the code page.
QString ReadLineFromFile(QIODevice* File);

// Creates a new empty file "<Path><prefix><n>.<Extension>" and returns its
// full name; the prefix is the first three characters of the application
// title, upper-cased, without blanks.  An empty Path is the user's temporary
// folder; an empty Extension is "tmp".  The file is created exclusively, so
// the name is the caller's alone.  Empty text on failure.
QString GetTempFile(const QString& Path, const QString& Extension);

} // namespace orvale
