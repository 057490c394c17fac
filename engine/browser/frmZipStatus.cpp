/*
 * Builds the export's progress window and turns the caller's percentages into bar positions. The
 * constructor leaves it hidden; from then on the caller writes texts and percentages and polls
 * CancelOption between steps. The button raises that flag, while Unload, which the close box and
 * Esc also reach through reject, clears it and hides the window.
 */
#include "engine/browser/frmZipStatus.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvale {

frmZipStatus::frmZipStatus(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmZipStatus"));
    setWindowTitle(QStringLiteral("Zipping - "));
    // Replaces the whole flag set QDialog starts with, so each title-bar button has to be listed.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    resize(312, 127);   // 4680 x 1905 twips
    auto* layout = new QVBoxLayout(this);
    lblMinor = new QLabel(this);
    lblMinor->setObjectName(QStringLiteral("lblMinor"));
    prgMinor = new QProgressBar(this);
    prgMinor->setObjectName(QStringLiteral("prgMinor"));
    lblMajor = new QLabel(QStringLiteral("Overall Progress"), this);
    lblMajor->setObjectName(QStringLiteral("lblMajor"));
    prgMajor = new QProgressBar(this);
    prgMajor->setObjectName(QStringLiteral("prgMajor"));
    for (QProgressBar* bar : {prgMinor, prgMajor}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        // At 15 twips to the pixel, 4395 / 15 = 293 and 315 / 15 = 21.
        bar->setFixedSize(293, 21);   // 4395 x 315 twips
        bar->setTextVisible(false);
    }
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(lblMinor);
    layout->addWidget(prgMinor);
    layout->addWidget(lblMajor);
    layout->addWidget(prgMajor);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdCancel);
    row->addStretch();
    layout->addLayout(row);
    // Only raises the flag; the window stays until the caller ends it.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelOption = true; });
    CancelOption = false;
}

frmZipStatus::~frmZipStatus() = default;

// QProgressBar ignores a value outside its range, so without the clamp 130 would leave the bar
// where it was instead of full.
void frmZipStatus::SetMinorProgress(int16_t percent) { prgMinor->setValue(std::clamp<int>(percent, 0, 100)); }
void frmZipStatus::SetMajorProgress(int16_t percent) { prgMajor->setValue(std::clamp<int>(percent, 0, 100)); }

// Read CancelOption before calling this, as a raised flag is lost here. The object itself lives
// on, with its last bar values and texts.
void frmZipStatus::Unload() {
    CancelOption = false;
    hide();
}

void frmZipStatus::reject() {
    // The close box and Esc unload the window: the flag is cleared and the
    // run goes on to its end without a visible progress window.
    Unload();
}

} // namespace orvale
