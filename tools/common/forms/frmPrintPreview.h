// The print preview window of the log tools: shows a text file (rich text or
// plain text) from which the user can save it under another name, reload it
// and print it.  Used for the update notes ("Updates.rtf") and the import
// report ("ERROR.LOG").
//
// Qt has no rich-text (RTF) reader, so a rich-text file is shown as the plain
// text the project's RTF converter gives; its original text is kept, so that
// saving it as rich text writes the document as it was read.
#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>

class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QToolBar;
class QAction;

namespace orvale {

class frmPrintPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget* parent = nullptr);
    ~frmPrintPreview() override;

    // Shows the file: nothing at all when it does not exist.  Caption empty:
    // "Print Preview - " and the file name.  Modal 1 returns once the window
    // has closed; 0 shows it and returns.  Floating keeps it on top.
    void DisplayFile(const QString& Filename, const QString& Caption, int32_t Modal, bool Floating);

    // Toolbar keys: "save", "refresh", "print" (any case).
    void ToolbarButton(const QString& key);
    void LoadPreviewFile();
    void PrintDocument();
    void SaveDocument();
    // Prints the whole text, or only the selection, onto the printer in
    // Courier; false (after one problem report) when the printer failed.
    bool PrintText(QPrinter& printer, bool selectionOnly);
    // Writes the text as rich text or plain text; false when it cannot be written.
    // `error` (when given) receives the system's reason for a failure.
    bool SaveAs(const QString& path, bool richText, QString* error = nullptr) const;

    QString FileShown() const { return fileName_; }
    QString Text() const;
    bool PrintEnabled() const;
    QPlainTextEdit* TextBox() const { return rtfFile_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void placeOnScreen();
    void forget();

    QString fileName_;
    QString richSource_;   // the file's text when it was rich text
    QToolBar* toolButtons_ = nullptr;
    QAction* print_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPlainTextEdit* rtfFile_ = nullptr;
};

} // namespace orvale
