#include "tools/common/forms/frmLogImportProgress.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace orvale {

namespace {
constexpr int kTwipsPerPixel = 15;
// How often a shown window takes what its callers set: ten times a second
// reads as smooth progress, and the texts are readable at all.
constexpr qint64 kRefreshMilliseconds = 100;
// How often a line change lets the program's events run: often enough that
// the windows answer at once to the eye (a frame of the screen), and not
// thousands of times a second when a run changes its lines entry by entry.
constexpr qint64 kEventsMilliseconds = 16;
const QString kNotApplicable = QStringLiteral("n/a");
constexpr int kDesignedWidth = 5475 / kTwipsPerPixel;
constexpr int kMaximumWidth = 2 * kDesignedWidth;
} // namespace

frmLogImportProgress::frmLogImportProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogImportProgress"));
    setWindowTitle(QStringLiteral("Log Progress"));
    // No control box: the user cannot close it; the caller unloads it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kDesignedWidth, 2340 / kTwipsPerPixel);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(3);
    auto caption = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    auto valueLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(10);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return label;
    };
    auto bar = [this](const char* name) {
        auto* progress = new QProgressBar(this);
        progress->setObjectName(QLatin1String(name));
        progress->setRange(0, 100);
        progress->setValue(0);
        progress->setTextVisible(false);
        progress->setFixedHeight(14);
        return progress;
    };
    lines_ = {valueLabel("lblCurrentTask"), valueLabel("lblCurrentProcess"), valueLabel("lblOverallProcess")};
    bars_ = {bar("progCurrentProcess"), bar("progOverallProcess")};
    int row = 0;
    grid->addWidget(caption(QStringLiteral("Current Task:")), row, 0);
    grid->addWidget(lines_[0], row++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Current Process:")), row, 0);
    grid->addWidget(lines_[1], row++, 1, 1, 2);
    grid->addWidget(bars_[0], row++, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Overall Process:")), row, 0);
    grid->addWidget(lines_[2], row++, 1, 1, 2);
    grid->addWidget(bars_[1], row++, 0, 1, 3);
    for (int i = 0; i < 2; ++i) {
        if (i == 0) grid->addWidget(caption(QStringLiteral("Information:")), row, 0);
        lblReportDesc_[i] = valueLabel(i == 0 ? "lblReportDesc1" : "lblReportDesc2");
        lblReportCount_[i] = valueLabel(i == 0 ? "lblReportCount1" : "lblReportCount2");
        lblReportCount_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblReportCount_[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        // Six digits in the window's font: the rest of the row is the title's.
        lblReportCount_[i]->setFixedWidth(lblReportCount_[i]->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 4);
        grid->addWidget(lblReportDesc_[i], row, 1);
        grid->addWidget(lblReportCount_[i], row++, 2);
        lblReportDesc_[i]->setText(kNotApplicable);
    }
    grid->setColumnStretch(1, 1);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    connect(refreshTimer_, &QTimer::timeout, this, &frmLogImportProgress::showPending);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

// The window's size is fixed, so at its first showing (laid out in its
// style) each value label keeps the place the layout gives it: fixed in that
// size, a new text repaints the label alone, where it would otherwise lay the
// whole window out again at the next pass of its events, measuring every
// label's text.
void frmLogImportProgress::showEvent(QShowEvent* event) {
    if (!labelsPlaced_) placeLabels();
    QDialog::showEvent(event);
}

// The report titles are set seldom (once a run) and are read whole: a title
// wider than its place in this font (the designed width is too narrow for
// some fonts a display gives) widens the window, about its centre, until it
// fits; the labels then take their new places.
void frmLogImportProgress::placeLabels() {
    const std::array<QLabel*, 5> placed = {lines_[0], lines_[1], lines_[2], lblReportDesc_[0], lblReportDesc_[1]};
    for (QLabel* label : placed) {
        label->setMinimumSize(0, 0);
        label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    layout()->activate();
    int shortfall = 0;
    for (QLabel* title : lblReportDesc_)
        shortfall = std::max(shortfall, title->fontMetrics().horizontalAdvance(title->text()) - title->contentsRect().width());
    // Never more than twice the designed width: a title longer than that is
    // cut, as any line of the window.  A platform without a display takes
    // no new size of a window it has made (it says so on stderr, in every
    // unattended run), and nobody reads the window there.
    shortfall = std::min(shortfall, kMaximumWidth - width());
    if (shortfall > 0 && sizeCanChange()) {
        const QPoint centre = geometry().center();
        setFixedSize(width() + shortfall, height());
        move(centre - rect().center());
        layout()->activate();
    }
    for (QLabel* label : placed) label->setFixedSize(label->size());
    for (QLabel* count : lblReportCount_) count->setFixedHeight(count->height());
    labelsPlaced_ = true;
}

bool frmLogImportProgress::sizeCanChange() const {
    const QString platform = QGuiApplication::platformName();
    return !windowHandle() || (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"));
}

void frmLogImportProgress::setReportTitle(int index, const QString& text) {
    QLabel* title = lblReportDesc_[size_t(index)];
    title->setText(text);
    if (labelsPlaced_ && width() < kMaximumWidth && sizeCanChange() &&
        title->fontMetrics().horizontalAdvance(text) > title->contentsRect().width())
        placeLabels();
}

void frmLogImportProgress::Clear(const QString& Report1Title, const QString& Report2Title) {
    const QString titles[2] = {Report1Title, Report2Title};
    for (int i = 0; i < 2; ++i) {
        setReportTitle(i, titles[i].isEmpty() ? kNotApplicable : titles[i]);
        lblReportCount_[i]->setText(titles[i].isEmpty() ? QString() : QStringLiteral("0"));
    }
}

void frmLogImportProgress::IncrementReportCount(int16_t ReportNumber) {
    if (ReportNumber < 1 || ReportNumber > 2) return;
    QLabel* count = lblReportCount_[ReportNumber - 1];
    // The count reads as the number at its start (an empty count is 0).
    const QString text = count->text().trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit()) ++digits;
    const qlonglong value = text.left(digits).toLongLong();
    count->setText(QString::number(value + 1));
}

void frmLogImportProgress::setProgressLine(int line, const QString& text) {
    if (lineText_[line] == text) return;
    lineText_[line] = text;
    linePending_[line] = true;
    showOrSchedule();
    // Let the program's windows paint and answer while the caller works on.
    if (!eventsRun_.isValid() || eventsRun_.hasExpired(kEventsMilliseconds)) {
        QCoreApplication::processEvents();
        eventsRun_.start();
    }
}

void frmLogImportProgress::SetCurrentTask(const QString& text) { setProgressLine(0, text); }
void frmLogImportProgress::SetCurrentProcess(const QString& text) { setProgressLine(1, text); }
void frmLogImportProgress::SetOverallProcess(const QString& text) { setProgressLine(2, text); }

void frmLogImportProgress::setProgressBar(int bar, int percent) {
    percent = std::clamp(percent, 0, 100);
    if (barValue_[bar] == percent) return;
    barValue_[bar] = percent;
    barPending_[bar] = true;
    showOrSchedule();
}

// A label's new text lays the window out again and paints it, and a bar's
// own setValue paints it at once: a run that changes them line by line would
// spend its time on that.  While the window is shown it takes what was set
// at most once a refresh: a change made sooner is shown together with the
// others a refresh after the last showing, when the window's events next run
// (a label change lets them run, at most once a screen frame, and every wait
// does).  A hidden window takes every change at once: nothing is painted.
void frmLogImportProgress::showOrSchedule() {
    if (!isVisible() || !shown_.isValid() || shown_.hasExpired(kRefreshMilliseconds)) {
        showPending();
        return;
    }
    if (!refreshTimer_->isActive())
        refreshTimer_->start(int(std::max<qint64>(1, kRefreshMilliseconds - shown_.elapsed())));
}

void frmLogImportProgress::showPending() {
    refreshTimer_->stop();
    for (size_t line = 0; line < lines_.size(); ++line)
        if (std::exchange(linePending_[line], false)) lines_[line]->setText(lineText_[line]);
    for (size_t bar = 0; bar < bars_.size(); ++bar)
        if (std::exchange(barPending_[bar], false)) bars_[bar]->setValue(barValue_[bar]);
    if (isVisible()) shown_.start();
}

void frmLogImportProgress::SetCurrentProcessValue(int percent) { setProgressBar(0, percent); }
void frmLogImportProgress::SetOverallProcessValue(int percent) { setProgressBar(1, percent); }

void frmLogImportProgress::SetReportDescription(int16_t ReportNumber, const QString& text) {
    if (ReportNumber >= 1 && ReportNumber <= 2) setReportTitle(ReportNumber - 1, text);
}

QString frmLogImportProgress::CurrentTask() const { return lineText_[0]; }
QString frmLogImportProgress::CurrentProcess() const { return lineText_[1]; }
QString frmLogImportProgress::OverallProcess() const { return lineText_[2]; }
int frmLogImportProgress::CurrentProcessValue() const { return barValue_[0]; }
int frmLogImportProgress::OverallProcessValue() const { return barValue_[1]; }

QString frmLogImportProgress::ReportDescription(int16_t ReportNumber) const {
    return ReportNumber >= 1 && ReportNumber <= 2 ? lblReportDesc_[ReportNumber - 1]->text() : QString();
}

QString frmLogImportProgress::ReportCount(int16_t ReportNumber) const {
    return ReportNumber >= 1 && ReportNumber <= 2 ? lblReportCount_[ReportNumber - 1]->text() : QString();
}

void frmLogImportProgress::closeEvent(QCloseEvent* event) {
    // The person at the workstation cannot close it; the program hides it.
    if (event->spontaneous()) event->ignore();
    else QDialog::closeEvent(event);
}

} // namespace orvale
