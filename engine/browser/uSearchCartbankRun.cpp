// The search run: from StartHDReference to the store's last cart, every cart
// tested against the search text in the chosen fields (or its similar
// sound), the length, ending and recently-played rules; results at the end
// of the list.  Window events run every 50th cart; after each such yield the
// run checks that the control still exists and that no other run began.
#include "cartbank/cHardDiskItem.h"
#include "cartbank/uListSettings.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/browser/uSearchCartbank.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include "engine/browser/CartListWidgets.h"
#include <cmath>

namespace orvale {
namespace {

// The Soundex form of a text: the code of each word, separated by blanks.
QString SoundexForm(const QString& text) {
    QStringList codes;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QString code = helpers::General().SoundexText(word);
        if (!code.isEmpty()) codes << code;
    }
    return codes.join(QLatin1Char(' '));
}

// The pattern test of the similar-items search: "*" any run, "?" one
// character, "#" one digit, "[list]" one of the list ("[!list]" none of
// it, "a-z" ranges); every other character itself, case included.
bool Like(QStringView text, QStringView pattern) {
    while (!pattern.isEmpty()) {
        const QChar p = pattern.front();
        if (p == QLatin1Char('*')) {
            pattern = pattern.mid(1);
            if (pattern.isEmpty()) return true;
            for (qsizetype i = 0; i <= text.size(); ++i)
                if (Like(text.mid(i), pattern)) return true;
            return false;
        }
        if (text.isEmpty()) return false;
        const QChar c = text.front();
        if (p == QLatin1Char('?')) {
        } else if (p == QLatin1Char('#')) {
            if (!c.isDigit()) return false;
        } else if (p == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), 1);
            if (close < 0) return false;
            QStringView list = pattern.mid(1, close - 1);
            const bool negate = list.startsWith(QLatin1Char('!'));
            if (negate) list = list.mid(1);
            bool found = false;
            for (qsizetype i = 0; i < list.size() && !found; ++i) {
                if (i + 2 < list.size() && list[i + 1] == QLatin1Char('-')) {
                    found = c >= list[i] && c <= list[i + 2];
                    i += 2;
                } else {
                    found = c == list[i];
                }
            }
            if (found == negate) return false;
            pattern = pattern.mid(close + 1);
            text = text.mid(1);
            continue;
        } else if (p != c) {
            return false;
        }
        pattern = pattern.mid(1);
        text = text.mid(1);
    }
    return text.isEmpty();
}

int32_t NumberOf(const QString& reference) { return int32_t(platform::vb::Val(reference)); }

} // namespace

struct uSearchCartbank::SearchValues {
    QString T, P;
    float W = -1, F = 0;
    int32_t E = -1;
    bool X = false;
    bool title = false, artist = false, description = false, notes = false, copyright = false;
    enHDInfoLevel level = hiilBasic;
};

bool uSearchCartbank::MatchSearchText(const QString& FieldText, const QString& T, const QString& P) {
    if (FieldText.isEmpty()) return false;
    if (FieldText.contains(T, Qt::CaseInsensitive)) return true;
    if (P.isEmpty()) return false;
    return Like(SoundexForm(FieldText), P);
}

bool uSearchCartbank::textFound(std::initializer_list<std::pair<bool, const QString*>> fields, const QString& T,
                                const QString& P) {
    for (const auto& [wanted, text] : fields)
        if (wanted && MatchSearchText(*text, T, P)) return true;
    return false;
}

namespace {

// The length and ending rules, on a cart's extro and ending.
bool lengthAndEndingMatch(float extro, int32_t endType, float W, float F, int32_t E) {
    if (F > 0) {
        const float low = W - F - 1.0f, high = W + F + 1.0f;
        if (!(low < extro && extro < high)) return false;
    }
    return E == -1 || endType == E;
}

} // namespace

bool uSearchCartbank::cartMatches(const cHardDiskItem& cart, const SearchValues& v) const {
    if (!v.T.isEmpty()) {
        const QString artist = cart.ArtistName(1), description = cart.description(1);
        if (!textFound({{v.title, &cart.ItemTitle},
                        {v.artist, &artist},
                        {v.description, &description},
                        {v.notes, &cart.Notes},
                        {v.copyright, &cart.CopyrightComposer},
                        {v.copyright, &cart.CopyrightMusicTitle},
                        {v.copyright, &cart.CopyrightPerformer},
                        {v.copyright, &cart.CopyrightProductTitle},
                        {v.copyright, &cart.CopyrightPublisher},
                        {v.copyright, &cart.CopyrightRecordLabel}},
                       v.T, v.P))
            return false;
    }
    if (!lengthAndEndingMatch(cart.Extro(), int32_t(cart.EndType), v.W, v.F, v.E)) return false;
    if (v.X && orvale_ && orvale_->CheckHDPlayedRecently(&cart)) return false;
    return true;
}

bool uSearchCartbank::listItemMatches(const tyHDListItem& item, const SearchValues& v) const {
    if (!v.T.isEmpty() &&
        !textFound({{v.title, &item.ItemTitle}, {v.artist, &item.ArtistName}, {v.description, &item.Description}},
                   v.T, v.P))
        return false;
    return lengthAndEndingMatch(item.Extro, item.EndType, v.W, v.F, v.E);
}

void uSearchCartbank::StartSearching() {
    // One run at a time: a run that is still walking (perhaps already asked
    // to stop) refuses a second one.
    if (running_ || searching_ || !store_) return;
    comboSearch_->setEditText(comboSearch_->currentText().trimmed());
    SearchValues v;
    const QString text = comboSearch_->currentText();
    v.T = text.compare(QLatin1String("<All Audio>"), Qt::CaseInsensitive) == 0 ? QString() : text;
    if (ctlOptions_->SettingValue(QStringLiteral("SearchSoundex")) && !v.T.isEmpty())
        v.P = QLatin1Char('*') + SoundexForm(v.T).replace(QLatin1Char(' '), QLatin1Char('*')) + QLatin1Char('*');
    if (chkTimeSearch_->isChecked()) {
        double seconds = 0;
        helpers::General().TimeTextToSeconds(mskLength_->text(), 2, seconds);
        v.W = float(seconds);
        v.F = float(comboLength_->currentData().toInt());
    }
    if (chkEndingRules_->isChecked()) v.E = comboEnding_->currentData().toInt();
    v.X = ctlOptions_->SettingValue(QStringLiteral("ExcludeRecent"));

    lvwHDItems_->Model()->Clear();
    cartPanel_->setText(QStringLiteral("Starting.."));
    searching_ = true;
    running_ = true;
    stopRequested_ = false;
    const uint64_t run = ++generation_;
    if (animationLoaded_) picAnimation_->show();
    prgProgress_->setValue(0);
    prgProgress_->show();
    prgProgress_->raise();
    cmdFind_->setDefault(false);
    cmdFind_->setText(QStringLiteral("&Stop"));
    cmdFind_->setEnabled(true);
    cmdFind_->setFocus();
    DisableControls();

    QString reference =
        store_->IsHDReferenceValid(startReference_) ? startReference_ : store_->GetFirstHDReference(QString());
    if (!v.T.isEmpty()) {
        if (user_) user_->Preferences()->AddSearchHistory(v.T);
        v.title = ctlOptions_->SettingValue(QStringLiteral("SearchTitle"));
        v.artist = ctlOptions_->SettingValue(QStringLiteral("SearchArtist"));
        v.description = ctlOptions_->SettingValue(QStringLiteral("SearchDescription"));
        v.notes = ctlOptions_->SettingValue(QStringLiteral("SearchNotes"));
        v.copyright = ctlOptions_->SettingValue(QStringLiteral("SearchCopyright"));
        v.level = v.notes ? hiilFull : v.copyright ? hiilExtended : hiilBasic;
    }
    cartPanel_->setText(QStringLiteral("Searching ") + reference);

    // The rows found since the last hand-over to the event loop go into the
    // list together, each at the end or, while the list is sorted, at its
    // sorted place; nobody sees the list in between.
    std::vector<CartListModel::Row> found;
    const auto flush = [&] {
        lvwHDItems_->Model()->Append(found);
    };
    found.reserve(50);
    // The store reads ahead while the scan runs, and afresh after each
    // hand-over, where the carts may be changed.
    store_->SetSequentialReads(true);
    // The results show the rows found four times a second, not at every
    // hand-over: drawing the list costs more than finding 50 carts.  The
    // Stop button, the status and the progress are drawn at every one.
    QWidget* results = lvwHDItems_->viewport();
    results->setUpdatesEnabled(false);
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    // A search that needs no more of a cart than its list item (a basic
    // read, recent plays not excluded) reads only that.
    const bool readListItems = v.level == hiilBasic && !v.X;
    int32_t count = 0;
    while (!reference.isEmpty() && !stopRequested_) {
        ++count;
        if (readListItems) {
            tyHDListItem item;
            if (store_->GetHDListItem(reference, item) && item.TotalLength >= 0 && listItemMatches(item, v))
                found.push_back(CartListModel::ListRow(std::move(item), reference));
        } else {
            enHDInfoLevel level = v.level;
            const auto cart = store_->GetHDItem(reference, level);
            if (cart && cart->TotalLength >= 0 && cartMatches(*cart, v)) found.push_back(CartListModel::CartRow(*cart, reference));
        }
        reference = store_->GetNextHDReference(reference);
        if (count % 50 == 0 && !reference.isEmpty()) {
            if (!reference.isEmpty() && !startReference_.isEmpty() && !endReference_.isEmpty() &&
                NumberOf(startReference_) != NumberOf(endReference_)) {
                // A range of width zero has no position in it.
                const float percent = store_->HDPercentagePositionInRange(reference, startReference_, endReference_);
                if (std::isfinite(percent))
                    prgProgress_->setValue(int(helpers::General().ClampDouble(percent, 0, 100)));
            }
            cartPanel_->setText(QStringLiteral("Searching ") + reference);
            flush();
            const std::shared_ptr<iPlaySysAudio> store = store_;
            store->SetSequentialReads(false);
            if (sinceDrawn.elapsed() >= 250) {
                results->setUpdatesEnabled(true);
                sinceDrawn.restart();
            }
            const QPointer<uSearchCartbank> alive(this);
            QCoreApplication::processEvents();
            if (!alive || run != generation_) return;
            results->setUpdatesEnabled(false);
            if (!store_) break;   // the host took the store away meanwhile
            store_->SetSequentialReads(true);
        }
    }
    if (store_) store_->SetSequentialReads(false);
    flush();
    results->setUpdatesEnabled(true);
    running_ = false;
    cartPanel_->clear();
    if (controlHidden_) {
        endedWhileHidden_ = true;
        return;
    }
    finishSearch();
}

void uSearchCartbank::finishSearch() {
    if (animationLoaded_) picAnimation_->hide();
    searching_ = false;
    prgProgress_->hide();
    prgProgress_->setValue(0);
    cmdFind_->setDefault(true);
    cmdFind_->setText(QStringLiteral("&Find"));
    cmdFind_->setEnabled(true);
    EnableControls();
    if (comboSearch_->isVisible() && comboSearch_->isEnabled()) comboSearch_->setFocus();
    if (stopRequested_) return;
    if (lvwHDItems_->RowCount() == 0) {
        CartListModel::Row none;   // no key: no cart to choose or drag
        none.cart = false;
        none.reference = QStringLiteral("0");
        none.artist = QStringLiteral("No carts found.");
        lvwHDItems_->Model()->Add(std::move(none));
    } else if (lvwHDItems_->SelectedCount() == 0) {
        lvwHDItems_->SelectOnly(0);
    }
}

void uSearchCartbank::StopSearching() {
    if (!searching_) return;
    cmdFind_->setDefault(false);
    cmdFind_->setText(QStringLiteral("&Find"));
    cmdFind_->setEnabled(false);
    searching_ = false;
    stopRequested_ = true;
}

} // namespace orvale
