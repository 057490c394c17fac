#include "tools/common/forms/frmLogImportProgress.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace orvale {

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr qint64 kFrameMilliseconds = 16;
const QString kNotApplicable = QStringLiteral("n/a");
} // namespace

frmLogImportProgress::frmLogImportProgress(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogImportProgress"));
    setWindowTitle(QStringLiteral("Log Progress"));
    // No control box: the user cannot close it; the caller unloads it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(5475 / kTwipsPerPixel, 2340 / kTwipsPerPixel);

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
    lblCurrentTask_ = valueLabel("lblCurrentTask");
    lblCurrentProcess_ = valueLabel("lblCurrentProcess");
    lblOverallProcess_ = valueLabel("lblOverallProcess");
    progCurrentProcess_ = bar("progCurrentProcess");
    progOverallProcess_ = bar("progOverallProcess");
    int row = 0;
    grid->addWidget(caption(QStringLiteral("Current Task:")), row, 0);
    grid->addWidget(lblCurrentTask_, row++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Current Process:")), row, 0);
    grid->addWidget(lblCurrentProcess_, row++, 1, 1, 2);
    grid->addWidget(progCurrentProcess_, row++, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Overall Process:")), row, 0);
    grid->addWidget(lblOverallProcess_, row++, 1, 1, 2);
    grid->addWidget(progOverallProcess_, row++, 0, 1, 3);
    for (int i = 0; i < 2; ++i) {
        if (i == 0) grid->addWidget(caption(QStringLiteral("Information:")), row, 0);
        lblReportDesc_[i] = valueLabel(i == 0 ? "lblReportDesc1" : "lblReportDesc2");
        lblReportCount_[i] = valueLabel(i == 0 ? "lblReportCount1" : "lblReportCount2");
        lblReportCount_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblReportCount_[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        lblReportCount_[i]->setFixedWidth(60);
        grid->addWidget(lblReportDesc_[i], row, 1);
        grid->addWidget(lblReportCount_[i], row++, 2);
        lblReportDesc_[i]->setText(kNotApplicable);
    }
    grid->setColumnStretch(1, 1);

    barTimer_ = new QTimer(this);
    barTimer_->setSingleShot(true);
    barTimer_->setInterval(int(kFrameMilliseconds));
    connect(barTimer_, &QTimer::timeout, this, [this] {
        for (int bar = 0; bar < 2; ++bar)
            if (barPending_[bar]) showBar(bar);
    });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void frmLogImportProgress::Clear(const QString& Report1Title, const QString& Report2Title) {
    const QString titles[2] = {Report1Title, Report2Title};
    for (int i = 0; i < 2; ++i) {
        lblReportDesc_[i]->setText(titles[i].isEmpty() ? kNotApplicable : titles[i]);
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

void frmLogImportProgress::setProgressLabel(QLabel* label, const QString& text) {
    if (label->text() == text) return;
    label->setText(text);
    // Let the program's windows paint while the caller works on.
    QCoreApplication::processEvents();
}

void frmLogImportProgress::SetCurrentTask(const QString& text) { setProgressLabel(lblCurrentTask_, text); }
void frmLogImportProgress::SetCurrentProcess(const QString& text) { setProgressLabel(lblCurrentProcess_, text); }
void frmLogImportProgress::SetOverallProcess(const QString& text) { setProgressLabel(lblOverallProcess_, text); }

// A bar's own setValue paints it at once, on every change; a run that moves
// the bar line by line would spend its time painting.  A bar is painted at
// most once a frame (about 60 times a second); a value set sooner is shown
// by the next change after that or, should none come, when the window's
// events next run a frame later (a label change or a wait lets them run).
void frmLogImportProgress::setProgressBar(int bar, int percent) {
    percent = std::clamp(percent, 0, 100);
    if (barValue_[bar] == percent) return;
    barValue_[bar] = percent;
    if (barShown_[bar].isValid() && !barShown_[bar].hasExpired(kFrameMilliseconds)) {
        barPending_[bar] = true;
        if (!barTimer_->isActive()) barTimer_->start();
        return;
    }
    showBar(bar);
}

void frmLogImportProgress::showBar(int bar) {
    (bar == 0 ? progCurrentProcess_ : progOverallProcess_)->setValue(barValue_[bar]);
    barShown_[bar].start();
    barPending_[bar] = false;
}

void frmLogImportProgress::SetCurrentProcessValue(int percent) { setProgressBar(0, percent); }
void frmLogImportProgress::SetOverallProcessValue(int percent) { setProgressBar(1, percent); }

void frmLogImportProgress::SetReportDescription(int16_t ReportNumber, const QString& text) {
    if (ReportNumber >= 1 && ReportNumber <= 2) lblReportDesc_[ReportNumber - 1]->setText(text);
}

QString frmLogImportProgress::CurrentTask() const { return lblCurrentTask_->text(); }
QString frmLogImportProgress::CurrentProcess() const { return lblCurrentProcess_->text(); }
QString frmLogImportProgress::OverallProcess() const { return lblOverallProcess_->text(); }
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
