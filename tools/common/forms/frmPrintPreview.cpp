/*
 * Shows one text file in a fixed-size dialog and lets the user reload, save or print it.
 * DisplayFile notes the file name, LoadPreviewFile fills the read-only box from it, and the
 * toolbar buttons reach their work through ToolbarButton by key. Printing takes its text from the
 * box, while saving as rich text prefers richSource_, which is empty for a plain-text file.
 * Closing the window drops the name and both texts, so a caller must ask for them while it is
 * open.
 */
#include "tools/common/forms/frmPrintPreview.h"
#include "Common/General/ProblemReport.h"
#include "adapter/RtfText.h"
#include "components/helpers/FileHelper.h"
#include "platform/CodePage.h"
#include "platform/UiService.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QStyle>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

namespace orvale {

namespace {
// The window size is given in twips, 15 to a pixel: 9315 x 5505 becomes 621 x 367 pixels.
constexpr int kTwipsPerPixel = 15;

// A minimal rich-text document holding plain text, for saving a plain-text
// file as rich text.
QString PlainTextAsRtf(const QString& text) {
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 ");
    QString body = text;
    // Each CR LF pair becomes one LF first, so that the loop writes a single \par for it and
    // leaves no CR of the pair behind.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar c : body) {
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QLatin1String("\\par\r\n");
        } else if (c.unicode() > 127) {
            out += QStringLiteral("\\u%1?").arg(static_cast<int16_t>(c.unicode()));
        } else {
            out += c;
        }
    }
    out += u'}';
    return out;
}
} // namespace

frmPrintPreview::frmPrintPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(9315 / kTwipsPerPixel, 5505 / kTwipsPerPixel);

    toolButtons_ = new QToolBar(this);
    toolButtons_->setObjectName(QStringLiteral("toolButtons"));
    toolButtons_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The key is both the action's object name and the command ToolbarButton compares, so a
    // renamed key must be changed there too. The inner lambda copies it, as the click comes after
    // this call has returned.
    auto addButton = [this](const QString& key, const QString& text, const QString& tip, QStyle::StandardPixmap icon) {
        toolButtons_->addSeparator()->setObjectName(key + QStringLiteral("sep"));
        QAction* action = toolButtons_->addAction(style()->standardIcon(icon), text);
        action->setObjectName(key);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, [this, key] { ToolbarButton(key); });
        return action;
    };
    addButton(QStringLiteral("save"), QStringLiteral("Save"), QStringLiteral("Save this information"),
              QStyle::SP_DialogSaveButton);
    addButton(QStringLiteral("refresh"), QStringLiteral("Refresh"), QStringLiteral("Refresh this Information"),
              QStyle::SP_BrowserReload);
    print_ = addButton(QStringLiteral("print"), QStringLiteral("Print"), QStringLiteral("Print this information"),
                       QStyle::SP_FileIcon);

    rtfFile_ = new QPlainTextEdit(this);
    rtfFile_->setObjectName(QStringLiteral("rtfFile"));
    rtfFile_->setReadOnly(true);
    // setReadOnly sets the interaction flags itself, so this call must follow it to allow
    // selecting by keyboard as well as by mouse.
    rtfFile_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rtfFile_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    rtfFile_->setFont(fixed);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(toolButtons_);
    layout->addWidget(rtfFile_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdOK_);
    layout->addLayout(row);

    print_->setEnabled(!QPrinterInfo::availablePrinterNames().isEmpty());
}

frmPrintPreview::~frmPrintPreview() = default;

bool frmPrintPreview::PrintEnabled() const { return print_->isEnabled(); }

QString frmPrintPreview::Text() const { return rtfFile_->toPlainText(); }

// Centred across, but with one third of the spare height above: on a free area of 1920 x 1040 the
// window goes to 649, 224.
void frmPrintPreview::placeOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 3);
}

// A negative length means there is no file; an empty file has length 0 and still opens, with an
// empty box. The flags are set before showing because setWindowFlag hides a visible window. With
// Modal 1 the call returns after done() has run, so fileName_ is empty again by then.
void frmPrintPreview::DisplayFile(const QString& Filename, const QString& Caption, int32_t Modal, bool Floating) {
    if (helpers::Files().FileLength(Filename) < 0) return;
    if (Floating) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
    }
    fileName_ = Filename;
    setWindowTitle(Caption.isEmpty() ? QStringLiteral("Print Preview - ") + Filename : Caption);
    placeOnScreen();
    LoadPreviewFile();
    if (Modal == 1) {
        setModal(true);
        exec();
    } else {
        setModal(false);
        show();
    }
}

// The box and richSource_ are emptied first, so a refresh after the file has gone or become
// unreadable shows nothing rather than the old text.
void frmPrintPreview::LoadPreviewFile() {
    rtfFile_->clear();
    richSource_.clear();
    if (helpers::Files().FileLength(fileName_) > 0) {
        if (const auto bytes = platform::fs::ReadAll(fileName_)) {
            const QString text = platform::codepage::FromAnsi(*bytes);
            if (LooksLikeRtf(text)) {
                richSource_ = text;
                rtfFile_->setPlainText(RtfToPlainText(text));
            } else {
                rtfFile_->setPlainText(text);
            }
        }
    }
    QTextCursor cursor = rtfFile_->textCursor();
    cursor.movePosition(QTextCursor::Start);
    rtfFile_->setTextCursor(cursor);
}

void frmPrintPreview::ToolbarButton(const QString& key) {
    const QString k = key.toLower();
    if (k == QLatin1String("refresh")) LoadPreviewFile();
    else if (k == QLatin1String("print")) PrintDocument();
    else if (k == QLatin1String("save")) SaveDocument();
}

void frmPrintPreview::PrintDocument() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Document"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    const bool hasSelection = rtfFile_->textCursor().hasSelection();
    dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    if (hasSelection) printer.setPrintRange(QPrinter::Selection);
    if (dialog.exec() != QDialog::Accepted) return;
    // The user may switch from the selection back to the whole text in the dialog, so the range is
    // read again after it closes.
    PrintText(printer, hasSelection && printer.printRange() == QPrinter::Selection);
}

bool frmPrintPreview::PrintText(QPrinter& printer, bool selectionOnly) {
    if (!selectionOnly) {
        QTextCursor cursor = rtfFile_->textCursor();
        cursor.movePosition(QTextCursor::Start);
        rtfFile_->setTextCursor(cursor);
    }
    // selection().toPlainText() gives ordinary line feeds, where selectedText() would give
    // paragraph separators.
    const QString text = selectionOnly
        ? rtfFile_->textCursor().selection().toPlainText()
        : rtfFile_->toPlainText();
    QTextDocument document;
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::Courier);
    document.setDefaultFont(courier);
    document.setPlainText(text);
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        ReportError(QStringLiteral("while printing."), 482, false,
                    HandledError{482, QStringLiteral("The printer could not print the document.")});
        return false;
    }
    return true;
}

void frmPrintPreview::SaveDocument() {
    const QString proposed = helpers::Files().FileNamePart(fileName_);
    const auto chosen = platform::Ui().SaveFile(
        QStringLiteral("Select File to Save to"), proposed,
        QStringLiteral("Rich Text Files (*.rtf);;Text files (*.txt);;All Files (*)"));
    if (!chosen || chosen->isEmpty()) return;
    // The format follows the extension of the chosen name, not the filter picked: NOTES.RTF is
    // saved as rich text, notes.log as plain.
    const bool rich = helpers::Files().FileExtension(*chosen).toLower() == QLatin1String("rtf");
    QString error;
    if (!SaveAs(*chosen, rich, &error))
        ShowProblem(QStringLiteral("while saving."), platform::paths::ToNative(*chosen) + QStringLiteral(": ") + error, false);
}

bool frmPrintPreview::SaveAs(const QString& path, bool richText, QString* error) const {
    QString text;
    if (richText) text = richSource_.isEmpty() ? PlainTextAsRtf(Text()) : richSource_;
    else {
        text = Text();
        // Line ends are brought to LF before they become CR LF; otherwise an existing CR LF would
        // turn into CR CR LF.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    }
    return platform::fs::WriteAllAtomic(path, platform::codepage::ToAnsi(text), error);
}

// setWindowFlag hides a visible window, so this belongs after the window has closed, as both
// callers arrange.
void frmPrintPreview::forget() {
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    fileName_.clear();
    richSource_.clear();
    rtfFile_->clear();
}

void frmPrintPreview::done(int result) {
    QDialog::done(result);
    forget();
}

void frmPrintPreview::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    // Closing a visible window already passes through reject() and done(), so forget() then runs
    // twice, the second time on empty values. A refused close keeps the text.
    if (event->isAccepted()) forget();
}

} // namespace orvale
