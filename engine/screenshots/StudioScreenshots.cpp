// Renders the studio display controls in their main states into PNG files:
// studio-screenshots <output folder>.  The clocks are fixed, so every run
// draws the same pictures.
#include "cartbank/cHardDiskItem.h"
#include "engine/controls/frmJumpProperties.h"
#include "engine/controls/uClockStrip.h"
#include "engine/controls/uDateRange.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/controls/uJumpSet.h"
#include "engine/controls/uTabStrip3.h"
#include "engine/playout/cAutoPlay.h"
#include "engine/screenshots/ScreenshotProgram.h"
#include "platform/FileSystem.h"
#include "platform/VbText.h"
#include <QPushButton>

using namespace orvale;

namespace {

const double kNow = platform::vb::DateSerial(2026, 12, 19) + (10 * 3600 + 58 * 60 + 21.0) / 86400.0;

bool save(QWidget& widget, const QString& folder, const QString& name) {
    return screenshots::SaveWidget(widget, folder, name);
}

// Makes a demo cart whose audio runs 8 seconds past its extro, so an extro of 171.4 gives a length
// of 179.4. The file name is only put together here; whether such a file exists is up to the
// caller.
std::shared_ptr<cHardDiskItem> cart(const QString& reference, const QString& title, const QString& artist,
                                    const QString& description, float extro, int32_t back, int32_t text) {
    auto c = std::make_shared<cHardDiskItem>();
    c->Reference = reference;
    c->ItemTitle = title;
    c->SetArtistName(1, artist);
    c->SetDescription(1, description);
    c->TotalLength = extro + 8;
    c->AudioEnd = extro + 8;
    c->SetIntroEnd(14);
    c->SetExtro(extro);
    c->EndType = cheFades;
    c->HookStart = 40;
    c->HookEnd = 52;
    c->BackColour = back;
    c->TextColour = text;
    c->AudioFileName = QStringLiteral("c:\\Audio\\") + reference + QStringLiteral(".wav");
    return c;
}

// Makes a cart button on the fixed clock, owned by its parent widget. Redrawing is left off while
// the caller places and adjusts it, so each caller has to switch it on again before the picture.
uHardDiskItem3* button(QWidget* parent, bool skinny) {
    auto* b = new uHardDiskItem3(parent);
    b->Kit().SetClock([] { return kNow; });
    b->InitProperties();
    b->SetRedraw(false);
    b->SetSkinnyMode(skinny);
    b->SetDisplayRecentPlaysMode(drpDurationFixed);
    b->SetDisplayRecentPlaysDuration(3600);
    // Matches the location 2 that cartButtons gives the last play of its first cart; with another
    // number here the two would no longer agree.
    b->SetDisplayRecentPlaysLocation(2);
    return b;
}

// Draws the cart button in three pictures: full size, without a usable cart and with a pause, and
// as a column of skinny rows.
bool cartButtons(const QString& out) {
    bool ok = true;
    platform::fs::MakeFolder(QStringLiteral("c:\\Audio"));
    // Only 1021 and 1022 get a file, and four bytes are enough for it to exist. Cart 1023 gets
    // none, so the rows below also hold a cart whose audio is missing.
    platform::fs::WriteAllAtomic(QStringLiteral("c:\\Audio\\1021.wav"), QByteArray("RIFF"));
    platform::fs::WriteAllAtomic(QStringLiteral("c:\\Audio\\1022.wav"), QByteArray("RIFF"));
    {
        QWidget row;
        // Each button takes 202 pixels and a gap of 4, hence the step of 206. The three stand at
        // 4, 210 and 416 in a row 626 wide.
        row.resize(3 * 206 + 8, 110);
        // The colours of the second cart have their top bit set and do not fit a positive int32_t,
        // which is why they are cast.
        const std::shared_ptr<cHardDiskItem> carts[] = {
            cart(QStringLiteral("1021"), QStringLiteral("Morning Show Theme"), QStringLiteral("The Halvern Singers"),
                 QStringLiteral("Full vocal"), 171.4f, 0x00FFFFC0, 0x00000000),
            cart(QStringLiteral("1022"), QStringLiteral("Travel News Bed"), QStringLiteral("Library Music"),
                 QStringLiteral("Loops under speech"), 3725, static_cast<int32_t>(0x8000000F),
                 static_cast<int32_t>(0x80000012)),
            cart(QStringLiteral("1023"), QStringLiteral("Weather Sting"), QStringLiteral("Imaging"), QString(), 6.2f,
                 0x00C0E0FF, 0x00000080),
        };
        carts[0]->SetLastPlay(1, kNow - 600 / 86400.0);
        carts[0]->SetLastPlayLocation(1, 2);
        carts[0]->Notes = QStringLiteral("Back-announce the presenter");
        carts[1]->LoopStart = 20;
        carts[1]->LoopEnd = 50;
        int x = 4;
        for (const auto& c : carts) {
            auto* b = button(&row, false);
            b->setGeometry(x, 4, 202, 100);
            // x is 4 only for the first button, so that one is drawn without bevels and at 0
            // percent, the other two with both bevels and at 35.
            b->SetDisplayTimeBevel(x > 4);
            b->SetDisplayProgressBevel(x > 4);
            b->SetRedraw(true);
            b->SethdItem(c);
            b->SetProgressPercentage(int16_t(x > 4 ? 35 : 0));
            x += 206;
        }
        ok &= save(row, out, QStringLiteral("uHardDiskItem3-normal"));
    }
    {
        QWidget row;
        row.resize(2 * 206 + 8, 110);
        auto* none = button(&row, false);
        none->setGeometry(4, 4, 202, 100);
        none->SetRedraw(true);
        auto emptyCart = std::make_shared<cHardDiskItem>();
        emptyCart->Reference = QStringLiteral("1024");
        // Set by hand to -1, a length the cart helper does not produce with the extros used here,
        // so this cart is built without it.
        emptyCart->TotalLength = -1;
        none->SethdItem(emptyCart);
        auto* pause = button(&row, false);
        pause->setGeometry(210, 4, 202, 100);
        pause->SetRedraw(true);
        pause->SethdItem(cart(QStringLiteral("<PAUSE>"), QStringLiteral("Pause"), QString(), QString(), 0, 0x00E0E0E0,
                              0x00000000));
        ok &= save(row, out, QStringLiteral("uHardDiskItem3-empty-and-pause"));
    }
    {
        QWidget column;
        column.resize(468, 4 * 32 + 8);
        const std::shared_ptr<cHardDiskItem> carts[] = {
            cart(QStringLiteral("1021"), QStringLiteral("Morning Show Theme"), QStringLiteral("The Halvern Singers"),
                 QStringLiteral("Full vocal"), 171.4f, 0x00FFFFC0, 0x00000000),
            cart(QStringLiteral("<PAUSE>"), QStringLiteral("Pause for the news"), QString(), QString(), 0, 0x00E0E0E0,
                 0x00000000),
            cart(QStringLiteral("1022"), QStringLiteral("Travel News Bed"), QStringLiteral("Library Music"), QString(),
                 95, 0x00D0FFD0, 0x00000000),
            cart(QStringLiteral("1023"), QStringLiteral("Weather Sting"), QStringLiteral("Imaging"), QString(), 6.2f,
                 0x00C0E0FF, 0x00000080),
        };
        carts[0]->SetLastPlay(1, kNow - 600 / 86400.0);
        carts[0]->SetLastPlayLocation(1, 2);
        int y = 4;
        for (const auto& c : carts) {
            auto* b = button(&column, true);
            b->setGeometry(4, y, 460, 30);
            b->SetRedraw(true);
            b->SethdItem(c);
            // Steps by the height the button really has, not by the 30 asked for, so the rows stay
            // 2 pixels apart even if skinny mode settles on another height.
            y += b->height() + 2;
        }
        ok &= save(column, out, QStringLiteral("uHardDiskItem3-skinny"));
    }
    return ok;
}

// Draws the strip once with two tabs on the right and once as it comes, with only captions,
// selection and text colour set. Tabs are numbered from 1.
bool tabStrips(const QString& out) {
    bool ok = true;
    {
        QWidget page;
        page.resize(329 + 8, 298 + 8);
        auto* strip = new uTabStrip3(&page);
        strip->setGeometry(4, 4, 329, 298);
        strip->SetTabs(2);
        strip->SetTabOrientation(tsoRight);
        strip->SetTabCaption(1, QStringLiteral("Import"));
        strip->SetTabCaption(2, QStringLiteral("Export"));
        ok &= save(page, out, QStringLiteral("uTabStrip3-right"));
    }
    {
        QWidget page;
        page.resize(260 + 8, 300 + 8);
        auto* strip = new uTabStrip3(&page);
        strip->setGeometry(4, 4, 260, 300);
        // SetTabs is not called for this strip, so the three captions rely on the number of tabs
        // the control starts with.
        strip->SetTabCaption(1, QStringLiteral("Carts"));
        strip->SetTabCaption(2, QStringLiteral("Songs"));
        strip->SetTabCaption(3, QStringLiteral("Links"));
        strip->SetSelectedTab(2);
        strip->SetTextColour(0x00800000);   // dark captions read on the pale selected tab
        ok &= save(page, out, QStringLiteral("uTabStrip3-left"));
    }
    return ok;
}

bool clockStrips(const QString& out) {
    bool ok = true;
    // Stands outside the loop because each strip is given its address and must not outlive it.
    cAutoPlay autoPlay;
    autoPlay.SetItem(QStringLiteral("1001"), QStringLiteral("Top of the Hour News"), 95);
    struct Mode {
        const char* name;
        int32_t mode;
        int32_t subtitle;
    };
    for (const Mode m : {Mode{"uClockStrip-clock", cdmNormal, cdsNo}, Mode{"uClockStrip-countdown", cdmCountDown, cdsDate},
                         Mode{"uClockStrip-autoplay", cdmAutoPlay, cdsAutoPlay}}) {
        uClockStrip strip;
        // Set before InitProperties, so that it is already in place when the control sets itself
        // up.
        strip.setProperty("OrvaleDesignMode", true);   // no running timer: the fixed clock is drawn
        strip.Kit().SetClock([] { return kNow; });
        strip.InitProperties();
        strip.resize(640, 66);
        strip.SetAutoPlay(&autoPlay);
        strip.SetCaption(QStringLiteral("Studio 1 - Breakfast with Sam"));
        // Widths are given in twips here, 15 to the pixel, so this is 3000 twips for a drop of 200
        // pixels. The joint cut out below counts on the same 200; change both together.
        strip.SetDropWidth(200 * 15);   // room for the long date under the clock
        strip.SetClockDisplayCaption(m.subtitle);
        strip.SetClockDisplayMode(m.mode);
        ok &= save(strip, out, QLatin1String(m.name));
        if (m.mode != cdmNormal) continue;
        // The joint of the main part and the drop, four times as large with
        // every pixel kept square: the wave piece's S-curve, the main part's
        // lower edge running into it and the drop's left side below it.
        const QPixmap whole = strip.grab();
        const int dropLeft = strip.width() - 200;
        // With the strip at 640 by 66 the drop begins at 440, so the cut starts at x = 440 - 47 -
        // 16 = 377 and y = 66 - 28 - 12 = 26 and measures 87 by 40. Enlarged four times it is 348
        // by 160.
        const QImage joint = whole.copy(dropLeft - 47 - 16, strip.height() - 28 - 12, 47 + 16 + 24, 28 + 12).toImage();
        const QImage zoomed = joint.scaled(joint.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const bool saved = zoomed.save(out + QStringLiteral("/uClockStrip-wave-4x.png"));
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", "uClockStrip-wave-4x");
        // This picture is an image and not a widget, so it is written without save; its result
        // still counts like the others.
        ok &= saved;
    }
    return ok;
}

bool jumpSets(const QString& out) {
    bool ok = true;
    const QString file = QStringLiteral("c:\\Jumps\\LocalJumps.jm3");
    platform::fs::MakeFolder(QStringLiteral("c:\\Jumps"));
    // Each row holds a caption, a destination and an icon name, in the order the loop below copies
    // them into a record.
    const char* buttons[][3] = {{"News", "1001", "newspaper"}, {"Weather", "1002", "globe"},
                                {"Travel", "1003", "clock"},    {"Sport", "1004", "go"},
                                {"Jingles", "2000", "waveform"}, {"Adverts", "3000", "disks"},
                                {"Songs", "4000", "song"},      {"Links", "5000", "link"},
                                {"Beds", "6000", "cd"},         {"Specials", "7000", "pages"},
                                {"Archive", "8000", "closedfolder"}};
    QByteArray bytes;
    for (const auto& b : buttons) {
        // Starting from a blank record gives the fields not set here their blank values. The
        // records are then written as raw bytes, one after another with no header, so the layout
        // of tyJumpButton is the layout of the file and a changed member changes both.
        tyJumpButton r = BlankJumpButton();
        SetJumpField(r.Caption, QLatin1String(b[0]));
        SetJumpField(r.Destination, QLatin1String(b[1]));
        SetJumpField(r.Icon, QLatin1String(b[2]));
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    platform::fs::WriteAllAtomic(file, bytes);
    for (const bool edit : {false, true}) {
        uJumpSet set;
        // Connected before the file name is set, so that a height change during loading already
        // resizes the control. The signal counts in twips: 900 of them make 60 pixels.
        QObject::connect(&set, &uJumpSet::HeightChange, &set, [&set](int32_t twips) { set.resize(set.width(), twips / 15); });
        set.SetCanEdit(edit);
        set.SetJumpSetFilename(file);
        ok &= save(set, out, edit ? QStringLiteral("uJumpSet-edit") : QStringLiteral("uJumpSet"));
    }
    {
        uJumpSet empty;
        empty.SetCanEdit(true);
        // A file of no bytes holds no records, so this set has no buttons. It has no handler for
        // HeightChange either, so its height is set by hand below.
        platform::fs::WriteAllAtomic(QStringLiteral("c:\\Jumps\\Empty.jm3"), QByteArray());
        empty.SetJumpSetFilename(QStringLiteral("c:\\Jumps\\Empty.jm3"));
        empty.resize(empty.width(), 60);
        ok &= save(empty, out, QStringLiteral("uJumpSet-empty"));
    }
    {
        frmJumpProperties dialog;
        dialog.AllowIcon = true;
        // Both dialogs get the same NewJumpButton(4), so the two pictures differ only by what
        // AllowIcon changes. It is set before the button is handed over.
        dialog.SetJumpButton(NewJumpButton(4));
        ok &= save(dialog, out, QStringLiteral("frmJumpProperties"));
        frmJumpProperties noIcons;
        noIcons.AllowIcon = false;
        noIcons.SetJumpButton(NewJumpButton(4));
        ok &= save(noIcons, out, QStringLiteral("frmJumpProperties-noicons"));
    }
    return ok;
}

// Draws the date range twice, with the end date box as it starts and then ticked. The host widget
// follows the control's size with a margin of 4 pixels on each side.
bool dateRanges(const QString& out) {
    bool ok = true;
    for (const bool open : {false, true}) {
        QWidget host;
        auto* range = new uDateRange(&host);
        range->move(4, 4);
        tySerialDate early{int32_t(platform::vb::DateSerial(2005, 1, 1)), 0.0f};
        // The second member is the time of day in seconds, 6 * 3600 being six in the morning. The
        // float nearest to 86399.99 is about 86399.992, still below 86400, so the latest date
        // reaches to the end of its day without passing into the next.
        tySerialDate late{int32_t(platform::vb::DateSerial(2036, 11, 21)), 86399.99f};
        range->SetEarliestDate(early);
        range->SetLatestDate(late);
        tySerialDate start{int32_t(platform::vb::DateSerial(2026, 12, 19)), 6 * 3600.0f};
        tySerialDate end{int32_t(platform::vb::DateSerial(2026, 12, 20)), 9 * 3600.0f};
        range->SetStartDate(start);
        range->SetEndDate(end);
        // Ticked before the Resize connection exists, so the resize on the next line picks up the
        // new size. The handler looks after changes that come later, while the widget is being
        // shown.
        if (open) range->chkEndDate->setChecked(true);
        host.resize(range->width() + 8, range->height() + 8);
        QObject::connect(range, &uDateRange::Resize, &host, [&host, range] {
            host.resize(range->width() + 8, range->height() + 8);
        });
        ok &= save(host, out, open ? QStringLiteral("uDateRange-calendar") : QStringLiteral("uDateRange"));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // The lambda takes only the folder, so Run calls it without the scripted service. Each group
    // is drawn even when an earlier one failed, and a single failure is enough for exit code 1.
    return screenshots::Run(argc, argv, "studio-screenshots", [](const QString& out) {
        bool ok = cartButtons(out);
        ok &= tabStrips(out);
        ok &= clockStrips(out);
        ok &= jumpSets(out);
        ok &= dateRanges(out);
        return ok;
    });
}
