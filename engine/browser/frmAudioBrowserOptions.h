// frmAudioBrowserOptions: the modal dialog in which the user edits the cart
// browser's filters on four tabs (general, played, last modified, content).
// GetSettings fills it from a filter settings text, shows it, checks the
// choices when OK is pressed and gives back a freshly built text.
#pragma once
#include "engine/export.h"
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace orvale {

class iPlaySysAudio;

class HVORVALE3_EXPORT frmAudioBrowserOptions : public QDialog {
    Q_OBJECT
public:
    // True with Settings replaced after OK; false with Settings unchanged
    // after Cancel, Esc or the title-bar close, and at once (no dialog)
    // without a cart store.
    static bool GetSettings(QString& Settings, iPlaySysAudio* PlayoutSystemAudio);

    explicit frmAudioBrowserOptions(QWidget* parent = nullptr);

    // The steps GetSettings runs around the modal wait.
    void FillFrom(const QString& settings, iPlaySysAudio& store);
    QString BuildText() const;
    bool Cancelled() const { return cancelled_; }
    // OK's checks; false (with the warning shown) leaves the dialog open.
    bool cmdOK_Click();
    void cmdCancel_Click();

private:
    struct PeriodControls {
        QRadioButton* any;
        QRadioButton* recently;
        QRadioButton* range;
        QComboBox* period;
        QGroupBox* rangeFrame;
        QDateEdit* start;
        QDateEdit* end;
        QLabel* andLabel;
    };
    QWidget* buildGeneralTab();
    QWidget* buildPeriodTab(PeriodControls& c, const QString& prefix, const QString& anyText,
                            const QString& recentText, const QString& rangeText);
    QWidget* buildAdvancedTab();
    void applyEnablingRules();
    void fillPeriod(PeriodControls& c, const QString& settings, const char* recentKey, const char* startKey,
                    const char* endKey);
    void appendPeriod(QString& text, const PeriodControls& c, const char* recentKey, const char* startKey,
                      const char* endKey) const;
    bool checkPeriod(const PeriodControls& c, int tab, const QString& noPeriod, const QString& badRange);

    bool cancelled_ = false;
    QTabWidget* tbsOptions_ = nullptr;
    QComboBox* comboAudioFormat_ = nullptr;
    QComboBox* comboKHz_ = nullptr;
    QComboBox* comboChannels_ = nullptr;
    QCheckBox* chkOversizeExtros_ = nullptr;
    QLineEdit* txtOversizeExtros_ = nullptr;
    QCheckBox* chkLengthRange_ = nullptr;
    QLineEdit* txtLengthRangeStart_ = nullptr;
    QLineEdit* txtLengthRangeEnd_ = nullptr;
    QCheckBox* chkIncorrectLengths_ = nullptr;
    QCheckBox* chkFixIncorrectLengths_ = nullptr;
    QCheckBox* chkEndingType_ = nullptr;
    QComboBox* comboEnding_ = nullptr;
    PeriodControls played_{};
    PeriodControls modified_{};
    QListWidget* listCartsMustHave_ = nullptr;
    QListWidget* listCartsCantHave_ = nullptr;
};

} // namespace orvale
