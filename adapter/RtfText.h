// Plain text of a rich-text (RTF) document, as a rich-text box shows it: the
// document's characters without its control words, destinations (font and
// colour tables, pictures, hidden "\*" groups) or fields' instructions.
// Paragraphs and line breaks end with CR LF; "\'hh" is a byte of the code
// page; "\uN" a Unicode character whose fallback characters are skipped.
// A text that is not RTF is its own plain text.  Nesting is bounded, so a
// hostile document cannot exhaust the stack or memory.
#pragma once
#include "adapter/export.h"
#include <QByteArray>
#include <QString>

namespace orvale {

// True when the text starts like an RTF document ("{\rtf").
HVORVALEV2_EXPORT bool LooksLikeRtf(const QString& text);

// The plain text of an RTF document; a text that is not RTF comes back as it is.
HVORVALEV2_EXPORT QString RtfToPlainText(const QString& text);

} // namespace orvale
