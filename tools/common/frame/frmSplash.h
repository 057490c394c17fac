// The start-up window of every tool: version and company, the platform, a row
// of stage icons with captions, and the current-action line that start-up
// rewrites as it works.
#pragma once
#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QVector>
#include <cstdint>

class QLabel;

namespace orvale {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    // The company name and the program's version fill the top and version lines.
    frmSplash(const QString& companyName, int32_t major, int32_t minor, int32_t revision,
              QWidget* parent = nullptr);
    ~frmSplash() override;

    bool Floating() const { return floating_; }
    void SetFloating(bool floating);
    int16_t NumberIcons() const { return numberIcons_; }
    void SetNumberIcons(int16_t count);
    int16_t LastIconChangedIndex() const { return lastIconChanged_; }
    void SetLastIconChangedIndex(int16_t index) { lastIconChanged_ = index; }
    void SetIconInfo(int16_t IconIndex, const QString& IconReference, const QString& IconDescription);

    // The current-action line; every change is painted at once.
    QString CurrentAction() const;
    void SetCurrentAction(const QString& text);

    // For inspection: the caption and picture key of icon i (1-based).
    QString IconCaption(int16_t index) const;
    QString IconKey(int16_t index) const;
    bool IconVisible(int16_t index) const;
    QString PlatformText() const;
    QString ServicePackText() const;
    QString VersionText() const;

    // Twips of the form's layout, 15 to a pixel.
    static int Twips(int twips) { return twips / 15; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct IconPair {
        QLabel* icon = nullptr;
        QLabel* caption = nullptr;
        QString key;
    };
    void FillPlatform();
    IconPair& EnsurePair(int16_t index);

    bool floating_ = false;
    int16_t numberIcons_ = 0;
    int16_t lastIconChanged_ = 0;
    QLabel* company_ = nullptr;
    QLabel* platform_ = nullptr;
    QLabel* platformSP_ = nullptr;
    QLabel* currentAction_ = nullptr;
    QLabel* version_ = nullptr;
    QVector<IconPair> pairs_;        // index 0 is icon 1
    QHash<QString, QPixmap> iconList_;
};

// Gives the tool frame this form as its splash: called by the window side of
// the tool program before the tool runs.
void InstallSplashForm();

} // namespace orvale
