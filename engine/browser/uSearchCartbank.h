// uSearchCartbank: a search panel over the whole Cartbank.  The user types a
// search text (or keeps "<All Audio>"), picks the cart fields to look in,
// may add a length rule and an ending rule, and presses Find; the matching
// carts fill a list, from which a cart is chosen (double-click or Enter
// raises HDSelected) or dragged away as the cart drag text.
//
// The control, its options, layout and list: uSearchCartbank.cpp; the search
// run (StartSearching, StopSearching, the matching rules): uSearchCartbankRun.cpp.
#pragma once
#include <initializer_list>
#include <utility>
#include "engine/export.h"
#include <QString>
#include <QWidget>
#include <memory>

class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace orvale {

class CartListView;

class cHardDiskItem;
struct tyHDListItem;
class cOrvale3;
class iPlaySysAudio;
class uListSettings;
namespace components { class DirectoryUser; }

enum enTimeSearchFuzzy : int32_t {
    tsf3Seconds = 3, tsf5Seconds = 5, tsf10Seconds = 10, tsf30Seconds = 30, tsf1Minute = 60, tsf5Minutes = 300,
};

class HVORVALE3_EXPORT uSearchCartbank : public QWidget {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{E4C6BD4B-ECEF-4DCC-BDEB-8A404FB586CD}";
    static constexpr char InterfaceId[] = "{D3C76E7B-BE55-4F78-90FC-BFE8DD5C74D7}";
    static constexpr char EventInterfaceId[] = "{1A3AB221-6F27-441E-B2D2-5F831DD92849}";

    explicit uSearchCartbank(QWidget* parent = nullptr);
    ~uSearchCartbank() override;

    void EnableControls();
    void DisableControls();
    void StopSearching();
    // Runs one search; refused (does nothing) while a search runs.
    void StartSearching();

    std::shared_ptr<iPlaySysAudio> PlayoutSystemAudio() const { return store_; }
    void SetPlayoutSystemAudio(std::shared_ptr<iPlaySysAudio> store);
    std::shared_ptr<components::DirectoryUser> CurrentUser() const { return user_; }
    void SetCurrentUser(std::shared_ptr<components::DirectoryUser> user);
    std::shared_ptr<cOrvale3> Orvale() const { return orvale_; }
    void SetOrvale(std::shared_ptr<cOrvale3> orvale);
    QString StartHDReference() const { return startReference_; }
    void SetStartHDReference(const QString& value) { startReference_ = value; }
    QString EndHDReference() const { return endReference_; }
    void SetEndHDReference(const QString& value) { endReference_ = value; }
    QString SearchText() const;
    void SetSearchText(const QString& value);
    bool TimeSearchEnabled() const;
    void SetTimeSearchEnabled(bool value);
    float TimeSearchTime() const;
    void SetTimeSearchTime(float seconds);
    enTimeSearchFuzzy TimeSearchFuzzy() const;
    void SetTimeSearchFuzzy(enTimeSearchFuzzy value);
    QString SelectedItemReference() const;

    bool Searching() const { return searching_; }

signals:
    void HDSelected(const QString& HDReference);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control (uSearchCartbank.cpp).
    void buildControls();
    void InitialiseSearchControl();
    void optionChanged(const QString& key, bool state);
    void timeRulesClicked();
    void endingRulesClicked();
    void PositionFindButton();
    void setBackground(QWidget* widget, const QColor& colour);
    void setInputColours(bool enabled);
    void chooseRow();
    void findClicked();

    // The run (uSearchCartbankRun.cpp).
    struct SearchValues;
    bool cartMatches(const cHardDiskItem& cart, const SearchValues& v) const;
    // The same for a cart's list item, where the search needs nothing else
    // (a basic read, recent plays not excluded).
    bool listItemMatches(const tyHDListItem& item, const SearchValues& v) const;
    void finishSearch();
    static bool MatchSearchText(const QString& FieldText, const QString& T, const QString& P);
    // The search text in one of the wanted fields (each a flag and its text).
    static bool textFound(std::initializer_list<std::pair<bool, const QString*>> fields, const QString& T,
                          const QString& P);

    QTabWidget* tbsFind_ = nullptr;
    QLabel* lblSearchDesc_ = nullptr;
    QComboBox* comboSearch_ = nullptr;
    QLabel* lblFindOptionsDesc_ = nullptr;
    uListSettings* ctlOptions_ = nullptr;
    QWidget* picTimeRules_ = nullptr;
    QCheckBox* chkTimeSearch_ = nullptr;
    QLabel* lblTimeDesc_ = nullptr;
    QLineEdit* mskLength_ = nullptr;
    QLabel* lblMinSec_ = nullptr;
    QLabel* lblTimeDesc2_ = nullptr;
    QComboBox* comboLength_ = nullptr;
    QCheckBox* chkEndingRules_ = nullptr;
    QComboBox* comboEnding_ = nullptr;
    QLabel* picAnimation_ = nullptr;
    QPushButton* cmdFind_ = nullptr;
    CartListView* lvwHDItems_ = nullptr;   // the results over their list model
    QStatusBar* statusBar1_ = nullptr;
    QLabel* cartPanel_ = nullptr;
    QLabel* progressPanel_ = nullptr;
    QProgressBar* prgProgress_ = nullptr;

    std::shared_ptr<iPlaySysAudio> store_;
    std::shared_ptr<components::DirectoryUser> user_;
    std::shared_ptr<cOrvale3> orvale_;
    QString startReference_;
    QString endReference_;
    bool searching_ = false;
    bool stopRequested_ = false;
    bool controlHidden_ = false;
    bool animationLoaded_ = false;
    // The scan loop is running (Searching may already be cleared by a stop).
    bool running_ = false;
    // A search whose scan ended while the control was hidden waits for Show.
    bool endedWhileHidden_ = false;
    uint64_t generation_ = 0;
};

} // namespace orvale
