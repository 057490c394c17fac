// The file path control: a caption, a box holding one file or folder path and
// a browse button that opens a file-open dialog, a file-save dialog or a
// folder browser and puts the choice into the box.  Before a dialog opens the
// host may change its starting folder, file, filter, flags, default extension
// and title through GetFileBrowserInfo or GetFolderBrowserInfo (direct
// connections: the arguments are references).
#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QToolButton;

namespace orvale {

class iPropertyBag;

class uFilePathBrowse : public QWidget {
    Q_OBJECT
public:
    // Flags of the file dialogs, as the host sees them.
    static constexpr int32_t kExplorerFlag = 0x80000;
    static constexpr int32_t kMultiSelectFlag = 0x200;

    explicit uFilePathBrowse(QWidget* parent = nullptr);

    int32_t Orientation() const { return orientation_; }   // 1: caption above; else to the left
    void SetOrientation(int32_t value);
    int32_t BrowserType() const { return browserType_; }   // 0 open, 1 save, 2 folder; else none
    void SetBrowserType(int32_t value);
    QString Caption() const;
    void SetCaption(const QString& value);
    QString FilePath() const;
    void SetFilePath(const QString& value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value);
    int32_t BackColour() const { return backColour_; }
    void SetBackColour(int32_t value);
    int32_t ForeColour() const { return foreColour_; }
    void SetForeColour(int32_t value);

    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // What the browse button does.
    void Browse();

    QLabel* CaptionLabel() const { return label_; }
    QLineEdit* PathBox() const { return box_; }
    QToolButton* BrowseButton() const { return button_; }

signals:
    void Changed();
    void GetFileBrowserInfo(QString& InitDir, QString& InitFile, int32_t& Flags, QString& Filter, QString& DefExt,
                            QString& DiagTitle);
    void GetFolderBrowserInfo(QString& InitDir, QString& DiagTitle, bool& NewStyle);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutParts();
    void sizeCaption();
    void applyColours();
    int pixels(int twips) const;

    int32_t orientation_ = 1;
    int32_t browserType_ = 0;
    int32_t backColour_;
    int32_t foreColour_;
    QLabel* label_;
    QLineEdit* box_;
    QToolButton* button_;
};

// The Windows file-dialog filter form (description and pattern pairs, every
// item ended by NUL) as a Qt filter ("All Files (*.*)").
QString QtFilterOf(const QString& windowsFilter);

} // namespace orvale
