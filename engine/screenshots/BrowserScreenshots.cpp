// Renders the cart browser (list, grid and single-row displays, and the
// mini browser without its main toolbar), the
// Cartbank search control, the browser options dialog and the ZIP progress
// window with demo carts into PNG files: browser-screenshots <output folder>.
#include "cartbank/cHardDiskItem.h"
#include "engine/browser/frmAudioBrowserOptions.h"
#include "engine/browser/frmZipStatus.h"
#include "engine/browser/uAudioBrowser.h"
#include "engine/browser/uSearchCartbank.h"
#include "engine/screenshots/ScreenshotProgram.h"
#include "testsupport/MemoryCartStore.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include "engine/browser/CartListWidgets.h"

using namespace orvale;

namespace {

// Fills one in-memory cart store with demo carts and draws several windows from it, each to its
// own PNG. The callback in main builds the store once and hands it to the browser, search and
// options helpers in turn, so their pictures show the same carts, while the ZIP window is fed
// fixed texts and numbers. A helper sets up its widget on the stack, passes it to SaveWidget and
// returns whether its saves succeeded. Those results are joined into the one value the callback
// gives back to Run.
std::shared_ptr<testing::MemoryCartStore> DemoStore() {
    auto store = std::make_shared<testing::MemoryCartStore>();
    // Set apart from the carts themselves: the table ends at 42 and skips numbers such as 3, 6 and
    // 9, so there are numbers below 60 for which no cart is added.
    store->HighestCart = 60;
    struct Demo {
        int number;
        const char* title;
        const char* artist;
        const char* description;
        float length;
        enHDEND ending;
        int32_t colour;
    };
    // The cast on 0x8000000F is needed because the literal is unsigned and too large for int32_t,
    // and brace initialisation rejects such a narrowing. The stored value is negative,
    // -2147483633.
    const Demo carts[] = {
        {1, "Morning Show Theme", "Station Imaging", "Jingle", 32.5f, cheEnd, 0x00C0E0FF},
        {2, "Breakfast Bed", "Station Imaging", "Music bed", 185, cheFades, 0x00FFE0C0},
        {4, "Traffic Sting", "Station Imaging", "Sting", 6.2f, cheEnd, 0x00C0FFC0},
        {5, "Weather Intro", "Station Imaging", "Sweeper", 9.8f, cheSustain, 0x00E0E0E0},
        {7, "Summer Nights", "The Coastliners", "Current", 212, cheFades, static_cast<int32_t>(0x8000000F)},
        {8, "Long Road Home", "Maria Vale", "Recurrent", 247, cheEnd, static_cast<int32_t>(0x8000000F)},
        {10, "City Lights", "Northbound", "Gold", 198, cheSlowFade, static_cast<int32_t>(0x8000000F)},
        {11, "Paper Boats", "Ellie Marsh", "Current", 226, cheFades, static_cast<int32_t>(0x8000000F)},
        {13, "News Open", "Station Imaging", "News", 12.4f, cheEnd, 0x00D0D0FF},
        {14, "News Bed", "Station Imaging", "News", 120, cheSustain, 0x00D0D0FF},
        {16, "Sports Headlines", "Station Imaging", "Sport", 15, cheEnd, 0x00C0FFFF},
        {18, "Golden Hour", "The Coastliners", "Gold", 233, cheFades, static_cast<int32_t>(0x8000000F)},
        {20, "Station ID 1", "Station Imaging", "ID", 4.5f, cheEnd, 0x00C0E0FF},
        {21, "Station ID 2", "Station Imaging", "ID", 5.1f, cheEnd, 0x00C0E0FF},
        {23, "Last Train", "Maria Vale", "Current", 204, cheFades, static_cast<int32_t>(0x8000000F)},
        {25, "Competition Promo", "Promotions", "Promo", 30, cheEnd, 0x00FFC0FF},
        {27, "Evening Show Theme", "Station Imaging", "Jingle", 28, cheEnd, 0x00C0E0FF},
        {30, "Drive Time Bed", "Station Imaging", "Music bed", 160, cheFades, 0x00FFE0C0},
        {33, "Blue Horizon", "Northbound", "Recurrent", 219, cheSlowFade, static_cast<int32_t>(0x8000000F)},
        {36, "Charity Appeal", "Promotions", "Promo", 45, cheEnd, 0x00FFC0FF},
        {40, "Night Shift", "Ellie Marsh", "Current", 241, cheFades, static_cast<int32_t>(0x8000000F)},
        {42, "Top of the Hour", "Station Imaging", "ID", 8, cheEnd, 0x00C0E0FF},
    };
    for (const Demo& d : carts) {
        // The third argument is 3 less than the length: 6.2 gives 3.2, and the shortest cart, 4.5,
        // still gives 1.5. A row shorter than 3 would make it negative. Keeping the result by
        // reference lets the lines below change the object Add returned and not a copy.
        cHardDiskItem& c = store->Add(QString::number(d.number), d.length, d.length - 3);
        c.ItemTitle = QLatin1String(d.title);
        c.SetArtistName(1, QLatin1String(d.artist));
        c.SetDescription(1, QLatin1String(d.description));
        // The comparison is strict and the table has no length between 60 and 100, so the carts
        // given an intro end of 14.5 are the same ones that get a hook end below. Length 45 gets 0
        // and no hook end; length 120 gets 14.5 and 20.
        c.SetIntroEnd(d.length > 60 ? 14.5f : 0);
        c.EndType = d.ending;
        c.BackColour = d.colour;
        if (d.length > 100) c.HookEnd = 20;
    }
    return store;
}

// The list, edit menu and single-row pictures come from one browser, so the last of them inherits
// whatever the earlier steps left, the selection included. The grid and mini pictures start from
// browsers of their own.
bool browserViews(const QString& out, const std::shared_ptr<testing::MemoryCartStore>& store) {
    bool ok = true;
    uAudioBrowser browser;
    browser.resize(820, 520);
    browser.SetPlayoutSystemAudio(store);
    browser.SetDisplayMode(dmList);
    browser.UpdateDisplay();
    auto* list = browser.findChild<CartListView*>(QStringLiteral("lvwHDItems"));
    // Row 3 is the fourth row, hence the test for more than three. With fewer rows, or no child of
    // that name, the picture is still saved, just without this selection.
    if (list && list->RowCount() > 3) {
        list->SelectRow(2);
        list->SelectRow(3);
    }
    ok &= screenshots::SaveWidget(browser, out, QStringLiteral("uAudioBrowser-list"));
    // The drop-down entries of "edit": the commands on the selected carts.
    if (QAction* edit = browser.ToolButton(QStringLiteral("edit")); edit && edit->menu()) {
        // popup returns at once, where exec would wait for a choice, so the open menu can be saved
        // next. It takes screen coordinates, hence the mapping.
        edit->menu()->popup(browser.mapToGlobal(QPoint(440, 30)));
        ok &= screenshots::SaveWidget(*edit->menu(), out, QStringLiteral("uAudioBrowser-editmenu"));
        edit->menu()->hide();
    }
    browser.SetDisplayMode(dmSingleRow);
    ok &= screenshots::SaveWidget(browser, out, QStringLiteral("uAudioBrowser-singlerow"));
    uAudioBrowser grid;
    grid.resize(912, 600);
    grid.SetPlayoutSystemAudio(store);
    grid.SetDisplayMode(dmGrid);
    ok &= screenshots::SaveWidget(grid, out, QStringLiteral("uAudioBrowser-grid"));
    // The picker as the podcast tool places it: no main toolbar, mini mode.
    uAudioBrowser mini;
    mini.resize(560, 420);
    mini.SetShowMainToolbar(false);
    mini.SetMiniBrowserMode(true);
    mini.SetPlayoutSystemAudio(store);
    mini.UpdateDisplay();
    ok &= screenshots::SaveWidget(mini, out, QStringLiteral("uAudioBrowser-mini"));
    return ok;
}

bool searchControl(const QString& out, const std::shared_ptr<testing::MemoryCartStore>& store) {
    uSearchCartbank search;
    search.resize(1000, 495);
    search.SetPlayoutSystemAudio(store);
    search.SetSearchText(QStringLiteral("station"));
    search.show();
    // The search text must be in place before this call. "Station" occurs in the artist of twelve
    // demo carts and in the titles of two of them.
    search.StartSearching();
    return screenshots::SaveWidget(search, out, QStringLiteral("uSearchCartbank"));
}

bool optionsDialog(const QString& out, const std::shared_ptr<testing::MemoryCartStore>& store) {
    frmAudioBrowserOptions dialog;
    dialog.FillFrom(QStringLiteral("OvSizeExtro=25 AudFmtMode=4 AudKHZ=48000 AudCh=2 EndingType=2 LenErr=1 "
                                   "StLen=0 EndLen=240"),
                    *store);
    // Done after filling, so that the size follows the contents the dialog now has.
    dialog.adjustSize();
    return screenshots::SaveWidget(dialog, out, QStringLiteral("frmAudioBrowserOptions"));
}

bool zipWindow(const QString& out) {
    frmZipStatus window;
    window.lblMinor->setText(QStringLiteral("Packing 8.WAV"));
    window.lblMajor->setText(QStringLiteral("Cart 2 of 5"));
    window.SetMinorProgress(64);
    window.SetMajorProgress(30);
    return screenshots::SaveWidget(window, out, QStringLiteral("frmZipStatus"));
}

} // namespace

int main(int argc, char** argv) {
    // Widgets need a QApplication and none is created here, so the callback relies on Run having
    // one ready before calling it.
    return screenshots::Run(argc, argv, "browser-screenshots", [](const QString& out) {
        const auto store = DemoStore();
        bool ok = browserViews(out, store);
        // &= always evaluates its right side, so a failed picture does not stop the later ones; &&
        // would skip them.
        ok &= searchControl(out, store);
        ok &= optionsDialog(out, store);
        ok &= zipWindow(out);
        return ok;
    });
}
