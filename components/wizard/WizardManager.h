// The wizard frame: one control that shows a heading (the page's title and
// description), the page frame bound to the current page number, and the
// Back, Next and Cancel buttons; before the first page its own welcome page,
// after the last its own finish page (number 99).  The program decides every
// move through the NextBack event: setting Cancel keeps the frame where it
// is; otherwise the frame moves to the neighbouring page of its list and
// raises PageShown.  The program may also set the current page itself; that
// shows the page without raising PageShown.
#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace orvale::components {

class WizardPage {
public:
    WizardPage(int32_t number, QString title, QString description, QString text);
    int32_t PageNumber() const { return number_; }
    QString Title() const { return title_; }
    QString Description() const { return description_; }
    QString Text() const { return text_; }
    // Adds a page under this one (the mode is kept for the caller's sake;
    // every page is a plain next step).  Returns the page added.
    std::shared_ptr<WizardPage> AddPage(int32_t mode, std::shared_ptr<WizardPage> page);
    const std::vector<std::shared_ptr<WizardPage>>& Pages() const { return pages_; }
    void Clear() { pages_.clear(); }

private:
    int32_t number_;
    QString title_, description_, text_;
    std::vector<std::shared_ptr<WizardPage>> pages_;
};

// The page factory of the wizard library (the picture is not shown).
std::shared_ptr<WizardPage> MakeWizardPage(int32_t number, const QString& title, const QString& description,
                                           const QString& text = {});

class WizardManager : public QWidget {
    Q_OBJECT
public:
    static constexpr int32_t kWelcomePage = 0;
    static constexpr int32_t kFinishPage = 99;
    // The page area is 7275 x 4755 twips; heading and buttons come on top.
    static constexpr int kPageWidth = 485;
    static constexpr int kPageHeight = 317;

    explicit WizardManager(QWidget* parent = nullptr);
    ~WizardManager() override;

    void Move(int left, int top) { move(left, top); }
    void SetWelcomeText(const QString& text);
    QString WelcomeText() const;
    // Where the frame keeps whether the welcome page is skipped: a key of
    // HKEY_CURRENT_USER whose last part is the value's name.
    void SetSkipIntroRegistryPath(const QString& path) { skipIntroPath_ = path; }
    bool SkipIntro() const;
    void Reset();
    // The page list's root page: the pages of the wizard are added under it.
    WizardPage& RootPage() { return *root_; }
    // The parent the program gives its page frames.
    QWidget* PageArea() const;
    void BindFrame(QWidget* frame, int32_t pageNumber);
    // Shows the welcome page, or the first page when the welcome page is skipped.
    void Start(int32_t mode);
    std::shared_ptr<WizardPage> FindPage(const QString& name, int32_t number) const;
    std::shared_ptr<WizardPage> CurrentPage() const { return current_; }
    void SetCurrentPage(std::shared_ptr<WizardPage> page);
    int32_t CurrentPageNumber() const { return current_ ? current_->PageNumber() : -1; }
    void Refresh();
    std::shared_ptr<WizardPage> FinishPage() const { return finish_; }
    void SetFinishHeadline(const QString& text);
    void SetFinishText(const QString& text);
    QString FinishHeadline() const;
    QString FinishText() const;

    void SetBackEnabled(bool on);
    void SetNextEnabled(bool on);
    void SetCancelEnabled(bool on);
    bool BackEnabled() const;
    bool NextEnabled() const;
    bool CancelEnabled() const;
    int32_t WidthTwips() const { return width() * 15; }
    int32_t HeightTwips() const { return height() * 15; }

    // What the buttons do, for the program's tests and scripted runs.
    void PressNext();
    void PressBack();
    void PressCancel();
    void PressFinish();

    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdCancel;
    QPushButton* cmdFinish;   // shown on the finish page only
    QCheckBox* chkSkipIntro;

signals:
    void PageShown(bool goingBack);
    // direction 0 Next, 1 Back; set cancel to keep the frame where it is.
    void NextBack(int32_t direction, bool& cancel);
    void Finished();

private:
    void show(const std::shared_ptr<WizardPage>& page);
    void moveBy(int step);
    void saveSkipIntro(bool skip);
    int indexOf(const std::shared_ptr<WizardPage>& page) const;

    std::shared_ptr<WizardPage> root_;
    std::shared_ptr<WizardPage> welcome_;
    std::shared_ptr<WizardPage> finish_;
    std::shared_ptr<WizardPage> current_;
    std::map<int32_t, QPointer<QWidget>> frames_;
    QString skipIntroPath_;
    QLabel* lblHeading_;
    QLabel* lblDescription_;
    QStackedWidget* stack_;
    QWidget* welcomeFrame_;
    QLabel* lblWelcomeHeadline_;
    QLabel* lblWelcomeText_;
    QWidget* finishFrame_;
    QLabel* lblFinishHeadline_;
    QLabel* lblFinishText_;
    QWidget* heading_;
    QWidget* headingRule_;
};

} // namespace orvale::components
