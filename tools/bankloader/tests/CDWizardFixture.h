// The wizard on its CD page over a generated disc image: a drive whose
// status a test can set (the image answers "disc ready" while its cue file
// is there), and the rows of the track list by key.
#pragma once
#include "components/cd/CDImageWriter.h"
#include "components/cd/CDRipperX.h"
#include "tools/bankloader/tests/WizardFixture.h"

// Texts in failure messages as text, not as lists of 16-bit values.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << "{\n";
    for (const QString& text : texts) *out << "  \"" << text.toStdString() << "\"\n";
    *out << "}";
}

namespace orvale::testing {

class ScriptedDrive : public components::CueImageDrive {
public:
    using CueImageDrive::CueImageDrive;
    int32_t status = -1;   // -1: the image's own status
    int32_t Status() override { return status >= 0 ? status : CueImageDrive::Status(); }
};

class CDWizard : public ImportWizard {
public:
    // Three audio tracks at frame offsets 150, 375 and 525 of a 9-second disc.
    static std::vector<components::tyCDImageTrack> ThreeTracks() {
        return {{225, true, 440.0}, {150, true, 660.0}, {150, true, 880.0}};
    }
    // The image in the drive and the wizard opened on the CD page.
    void OpenOnCD(const std::vector<components::tyCDImageTrack>& tracks = ThreeTracks()) {
        cue = components::WriteCueImage(QStringLiteral("c:\\Image"), QStringLiteral("disc"), tracks, &pcm);
        ASSERT_FALSE(cue.isEmpty());
        auto scripted = std::make_unique<ScriptedDrive>(cue);
        drive = scripted.get();
        std::vector<std::unique_ptr<components::CDDrive>> drives;
        drives.push_back(std::move(scripted));
        wizard->CDRipperX1->SetDrives(std::move(drives));
        ASSERT_TRUE(Open(1));
        ASSERT_EQ(Page(), 3);
    }
    // One poll of the drive, as the timer does it.
    void Poll() { wizard->tmrCD_Timer(); }
    QTreeWidgetItem* Row(int track) const { return wizard->lvwCDTracks->FindRow(QStringLiteral("CD%1").arg(track)); }
    QString Sub(int track, const char* key) const { return ImportListView::SubItem(Row(track), QLatin1String(key)); }
    QStringList Column(const char* key) const {
        QStringList out;
        for (int i = 1; i <= wizard->lvwCDTracks->RowCount(); ++i)
            out << ImportListView::SubItem(wizard->lvwCDTracks->Row(i), QLatin1String(key));
        return out;
    }
    QStringList Events() const {
        QStringList out;
        for (const auto& e : directory->EventLog()->Events(20))
            if (e.ApplicationCode == 2) out << QStringLiteral("%1 %2: %3 = %4").arg(e.EventCode).arg(e.Title, e.Message).arg(e.Result);
        return out;
    }

    QString cue;
    std::vector<QByteArray> pcm;
    ScriptedDrive* drive = nullptr;
};

} // namespace orvale::testing
