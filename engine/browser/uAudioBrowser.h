// uAudioBrowser: the cart browser.  Shows the carts of the Cartbank that
// match a search text and the browser's filters, as a page of cart buttons
// (a grid, or one button per row) or as a list, and lets the user page
// through them, jump to a cart, print and export the list.
//
// One class over several files, each a part of the control:
//   uAudioBrowser.cpp         construction, child controls, properties
//   uAudioBrowserLayout.cpp   display modes and the arrangement of the view
//   uAudioBrowserScan.cpp     the display pass (UpdateDisplay), RefreshDisplay, JumpToCart
//   uAudioBrowserToolbar.cpp  toolbar layout, cart commands, selection state and count
//   uAudioBrowserExport.cpp   printing and CSV export of the list; pad append,
//                             transport-file and WAV export of the selected carts
//   uAudioBrowserCommands.cpp the command dispatcher, new cart, filter toggles
//   uAudioBrowserSelection.cpp the selected carts and the run over them
//   uAudioBrowserBlock.cpp    block copy and move, re-link, cart chunk update
//   uAudioBrowserColour.cpp   colour change, delete, play-history erase
//   uAudioBrowserEvents.cpp   keys, list sorting and drag, the search, jump and range boxes
//   uAudioBrowserProperties.cpp the property bag, the current user and its two events
// The cart test of the scan is BrowserCartTest, the filter values and their
// settings text BrowserFilters.
//
// Child controls carry the system's names as object names (lvwHDItems,
// comboSearch, txtJumpTo ...); toolbar buttons are actions found by key
// through ToolButton.
#pragma once
#include "cartbank/iAudioCallback.h"
#include "engine/browser/BrowserFilters.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/export.h"
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace orvale {

class cHardDiskItem;
class cHardDiskItems;
class CartListView;
class frmZipStatus;
class iPropertyBag;
class PrinterSurface;
class uHardDiskItem3;
struct tyHeldCart;
namespace components { class DirectoryUser; }

enum enBrowserDisplayMode : int32_t { dmGrid = 1, dmSingleRow = 2, dmList = 3 };

class HVORVALE3_EXPORT uAudioBrowser : public QWidget, public iAudioCallback {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{7DA3D7E2-AB21-4C4A-9970-F87B6C26E409}";
    static constexpr char InterfaceId[] = "{7390D197-9C55-45E6-9AD4-2E014F5C84E2}";
    static constexpr char EventInterfaceId[] = "{252358C5-B83D-4DBA-BACC-8A3268300619}";
    static constexpr char AllAudio[] = "<All Audio>";

    explicit uAudioBrowser(QWidget* parent = nullptr);
    ~uAudioBrowser() override;

    // The display pass and the refresh of the buttons shown.
    void UpdateDisplay();
    void RefreshDisplay(const QString& HDReference = {});
    // Printing and CSV export of the list.
    bool CanPrint() const;
    void PrintInfo();
    void ExportCSV();
    // The printer PrintInfo prints on; the application's default printer
    // while none is set.
    void SetPrinter(std::shared_ptr<PrinterSurface> printer);
    // The songs and links check; true while no song and link library is attached.
    bool HDItemInDatabase(const QString& HDRef, bool& bAllItemsDisplayed);

    bool ShowDisplayOptions() const { return showDisplayOptions_; }
    void SetShowDisplayOptions(bool value);
    bool MiniBrowserMode() const { return miniBrowserMode_; }
    void SetMiniBrowserMode(bool value);
    QString HDReference() const { return hdReference_; }
    void SetHDReference(const QString& value) { JumpToCart(value); }
    std::shared_ptr<components::DirectoryUser> CurrentUser() const { return currentUser_; }
    void SetCurrentUser(std::shared_ptr<components::DirectoryUser> user);
    std::shared_ptr<iPlaySysAudio> PlayoutSystemAudio() const { return store_; }
    void SetPlayoutSystemAudio(std::shared_ptr<iPlaySysAudio> store);
    QString Settings() const { return filters_.Text(); }
    void SetSettings(const QString& text) { filters_.SetText(text); }
    enBrowserDisplayMode DisplayMode() const { return displayMode_; }
    void SetDisplayMode(enBrowserDisplayMode mode);
    bool DisplayOptions();
    // The toolbar button (or menu entry) with the key, on any of the three
    // toolbars; null when there is none.
    QAction* ToolButton(const QString& ButtonReference) const;
    bool Updating() const { return scanning_ || busy_; }
    void StopUpdating();
    bool ShowMainToolbar() const { return showMainToolbar_; }
    void SetShowMainToolbar(bool value);
    // Erases the last plays of the selected carts (no command key reaches it).
    void EraseHDItemsLastPlays();

    // The songs and links filter state (0 off; categories -1 off).
    int32_t FilterMode() const { return filterMode_; }
    int32_t SongFilterCategory() const { return songFilterCategory_; }
    int32_t LinkFilterCategory() const { return linkFilterCategory_; }
    bool SongFilterNegated() const { return songFilterNegated_; }
    bool LinkFilterNegated() const { return linkFilterNegated_; }

    // The host's property bag: a new control's defaults (run by the
    // constructor), the stored "ShowDisplayOptions", "MiniBrowserMode",
    // "DisplayMode" and "ShowMainToolbar", and writing them back.
    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // iAudioCallback
    void HardDiskItemUpdated(const QString& HDRef) override;
    void DisplayHardDiskItem(const QString& HDRef) override { JumpToCart(HDRef); }

    // The filter values behind Settings.
    const tyBrowserFilters& Filters() const { return filters_; }
    // The cart buttons of the page (index from 1) and how many the mode uses.
    uHardDiskItem3* HDItem(int32_t index) const;
    int32_t ButtonCount() const { return buttonCount_; }
    int32_t SelectedButton() const { return selectedButton_; }
    bool LastScanComplete() const { return lastScanComplete_; }
    QString FirstShownReference() const { return firstShown_; }
    QString LastShownReference() const { return lastShown_; }

signals:
    void ItemClick(const QString& Reference);
    void ItemSelected(const QString& Reference);
    void DisplayModeChanged(int32_t DisplayMode);
    void ToolButtonClick(const QString& ButtonReference, bool& Cancel);
    void EditItem(const QString& Reference);
    void ImportCD(const QString& Reference);
    void ImportWav(const QString& Reference);
    void PlayItem(const QString& Reference);
    // The selected carts for a pad; the list is the receiver's to keep.
    void AppendToPad(cHardDiskItems& HardDiskItems);
    // Escape while the browser is not busy.
    void CancelSelected();
    // Every key the control sees, before its own handling: a host that sets
    // KeyCode to 0 keeps the key from the control.
    void KeyDown(int16_t& KeyCode, int16_t& Shift);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The control sees the keys of its children before they do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (uAudioBrowser.cpp).
    void buildToolbars();
    void buildList();
    void buildResultArea();
    void jumpBoxChanged();
    void navigate(const QString& key);
    bool mainToolbarMuted() const;

    // Commands (uAudioBrowserCommands.cpp).
    void ProcessToolButton(const QString& ButtonReference);
    void newCart();
    void toggleFilter(bool songs);
    void UpdateFilterButtons();

    // The selected carts and the run over them (uAudioBrowserSelection.cpp).
    // Element 0 stays empty; elements 1 to n are the selected references.
    QStringList GetSelectedHDReferences() const;
    struct SelectionRun {
        uint64_t generation = 0;
    };
    void startSelectionRun(SelectionRun& run, const QString& startText);
    void showRunProgress(int32_t i, int32_t n, const QString& statusText);
    void failRunStep();
    bool yieldInRun(const SelectionRun& run);
    void endSelectionRun();
    // True when the current user may edit the cart; otherwise says so.
    bool mayEditCart(const QString& reference);
    std::shared_ptr<cHardDiskItem> heldForChange(const QString& reference, tyHeldCart& held, int32_t& inUse);

    // Block copy and move, re-link, cart chunk (uAudioBrowserBlock.cpp).
    void BlockCopyMoveHDItems(bool MoveItems);
    void RelinkDatabaseItems();
    void UpdateHDItemsCartChunk();

    // Colours and delete (uAudioBrowserColour.cpp).
    void ChangeHDItemsColours();
    void DeleteHDItems();

    // Pad append and the exports (uAudioBrowserExport.cpp).
    void AppendHDItemsToPad();
    void ExportHDItemsTransportFiles();
    void ExportHDItemsWavFiles();
    void dzip_ZipMajorStatus(const QString& ItemName, int32_t percent, bool& Cancel);
    void dzip_ZipMinorStatus(const QString& ItemName, int32_t percent, bool& Cancel);

    // Layout (uAudioBrowserLayout.cpp).
    void ArrangeResultArea();
    void ArrangeDisplay();
    void SetUpControls();
    void DeselectOtherListRows();
    // The user's CartbankFont (grid) or CartFont on every cart button.
    void setUserFonts();

    // Keys and the events of the list and the boxes (uAudioBrowserEvents.cpp).
    void connectEvents();
    void previewKeys(QWidget* widget);
    bool controlKeyDown(int16_t& KeyCode, int16_t Shift);
    bool boxKeyPress(QObject* box, QKeyEvent* key);
    void lvwHDItems_ColumnClick(int column);
    void focusJumpBox();

    // The current user's events (uAudioBrowserProperties.cpp).
    void clsCurrentUser_PermissionsChanged(int32_t ApplicationMask, const QString& PermissionName);
    void clsCurrentUser_PreferencesChanged(int32_t ApplicationMask, const QString& PreferenceName);
    void releaseCurrentUser();

    // The display pass (uAudioBrowserScan.cpp).
    struct ScanPass;
    void JumpToCart(const QString& Reference);
    bool setUpScan(ScanPass& pass);
    enum class WalkEnd { Finished, Abandoned };
    WalkEnd walk(ScanPass& pass, bool backward, int32_t start, int32_t end);
    bool yieldToEvents(const ScanPass& pass, const QString& reference, int32_t count, int32_t start, int32_t end);
    void showCart(ScanPass& pass, bool backward, const QString& reference, std::shared_ptr<cHardDiskItem> cart);
    void flushListRows(ScanPass& pass);
    // Puts the highlight frame around the selected cart button.
    void placeHighlight();
    void finishScan(ScanPass& pass);
    void setScanControlsEnabled(bool enabled);
    void pressButton(int32_t index);
    int32_t numberOf(const QString& reference) const;
    QString firstReference() const;
    QString lastReference() const;

    // Toolbar and selection state (uAudioBrowserToolbar.cpp).
    void SetToolbarLayout();
    void UpdateCartCommands();
    void SetSelectionState(bool AnySelected);
    void ShowSelectionCount();

    // Child controls.
    QToolBar* toolButtons_ = nullptr;
    QToolBar* toolSearch_ = nullptr;
    QToolBar* toolNavigation_ = nullptr;
    QComboBox* comboSearch_ = nullptr;
    QWidget* picJumpTo_ = nullptr;
    QLineEdit* txtJumpTo_ = nullptr;
    QWidget* picHDRange_ = nullptr;
    QLineEdit* txtHDRangeStart_ = nullptr;
    QLineEdit* txtHDRangeEnd_ = nullptr;
    CartListView* lvwHDItems_ = nullptr;   // the list display over its list model
    QFrame* shpHighlight_ = nullptr;
    QWidget* picLoading_ = nullptr;
    QLabel* lblLoading_ = nullptr;
    QLabel* pnlAnimation_ = nullptr;
    QStatusBar* statusBar1_ = nullptr;
    QLabel* statusPanel1_ = nullptr;
    QProgressBar* prgProgress_ = nullptr;
    QTimer* tmrUpdateSelectedCount_ = nullptr;
    std::vector<uHardDiskItem3*> hdItems_;   // element i is button i + 1

    // State.
    std::shared_ptr<iPlaySysAudio> store_;
    std::shared_ptr<components::DirectoryUser> currentUser_;
    std::vector<int32_t> userListeners_;   // ids of the two event listeners on currentUser_
    // Where the left button went down on a selected list row, in twips;
    // (-1, -1) after a release and after each drag test that passed.
    QPoint pressPoint_{0, 0};
    bool listMouseEvent(QEvent* event);
    // The key event last handled, so that its offers to the parents of its
    // receiver are not handled again.
    struct SeenKey {
        const QKeyEvent* event = nullptr;
        int key = 0;
        quint64 timestamp = 0;
        QPointer<QWidget> target;
    } seenKey_;
    tyBrowserFilters filters_;
    enBrowserDisplayMode displayMode_ = enBrowserDisplayMode(0);
    bool showDisplayOptions_ = false;
    bool miniBrowserMode_ = false;
    bool showMainToolbar_ = true;
    bool scanning_ = false;
    bool busy_ = false;
    bool stopRequested_ = false;
    bool terminating_ = false;
    bool lastScanComplete_ = false;
    bool showEmptyCarts_ = false;
    bool scanBackward_ = false;
    bool animationLoaded_ = false;
    bool animationPlaying_ = false;
    int32_t buttonCount_ = 0;
    int32_t selectedButton_ = 0;
    // What the user's rights allow on the current cart, as the cart commands
    // last found them; the selection state keeps "play" and "edit" within it.
    bool cartPlayAllowed_ = false;
    bool cartEditAllowed_ = false;
    QString hdReference_;
    QString firstShown_;
    QString lastShown_;
    // Counts display passes, so that a pass that let events run can tell
    // whether another pass started meanwhile.
    uint64_t scanGeneration_ = 0;
    // The songs and links filter.
    int32_t filterMode_ = 0;
    int32_t songFilterCategory_ = -1;
    int32_t linkFilterCategory_ = -1;
    bool songFilterNegated_ = false;
    bool linkFilterNegated_ = false;
    // Counts selection runs, so that a run that let events run can tell
    // whether the control was destroyed or another run started meanwhile.
    uint64_t runGeneration_ = 0;
    // The transport export's progress window (only during an export), and
    // the item position the ZIP control's texts give (kept between exports).
    QPointer<frmZipStatus> zipStatus_;
    int16_t zipItemNumber_ = 0;
    int16_t zipItemCount_ = 0;
    QString csvFileName_;
    std::shared_ptr<PrinterSurface> printer_;   // the save dialog keeps its file name between exports
};

} // namespace orvale
