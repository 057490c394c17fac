/*
 * Runs a wizard of fixed size, from the welcome page through the program's pages in root_ to the
 * finish page. The program binds a frame to each page number before that page is shown. Start,
 * SetCurrentPage and the buttons all end in show, which sets current_, the heading, the frame and
 * the button states. Next and Back first ask the program through NextBack, then moveBy picks the
 * neighbour; PageShown comes after show, so a handler's button states win. The choice to skip the
 * welcome page lives in the registry.
 */
#include "components/wizard/WizardManager.h"
#include "components/helpers/RegistryHelper.h"
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvale::components {
namespace {

constexpr int kHeadingHeight = 54;
constexpr int kButtonRowHeight = 44;

// A pointSize of 0 keeps the widget's own size and changes the weight alone.
QFont boldFont(const QWidget* w, int pointSize) {
    QFont f = w->font();
    f.setBold(true);
    if (pointSize > 0) f.setPointSize(pointSize);
    return f;
}

// The registry key and value name of a skip-intro path.
std::pair<QString, QString> splitPath(const QString& path) {
    // Cuts at the last backslash: "Software\App\Skip" gives the key "Software\App" and the name
    // "Skip". Without a backslash the key is empty and the whole path is the name.
    const int cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0) return {QString(), path};
    return {path.left(cut), path.mid(cut + 1)};
}

// A page of the frame's own: a headline over a word-wrapped text.
QWidget* ownPage(QWidget* parent, QLabel*& headline, QLabel*& text) {
    // The labels are handed back through the reference parameters. They belong to the page, and
    // the page to its parent, so Qt deletes them and the caller must not.
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 24, 32, 12);
    headline = new QLabel(page);
    headline->setFont(boldFont(page, 14));
    text = new QLabel(page);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(headline);
    layout->addSpacing(12);
    layout->addWidget(text, 1);
    return page;
}

} // namespace

WizardPage::WizardPage(int32_t number, QString title, QString description, QString text)
    : number_(number), title_(std::move(title)), description_(std::move(description)), text_(std::move(text)) {}

// A null page is not stored and comes back as null. The returned pointer is the one passed in, so
// a caller can create and add a page in one expression.
std::shared_ptr<WizardPage> WizardPage::AddPage(int32_t /*mode*/, std::shared_ptr<WizardPage> page) {
    if (page) pages_.push_back(page);
    return page;
}

std::shared_ptr<WizardPage> MakeWizardPage(int32_t number, const QString& title, const QString& description,
                                           const QString& text) {
    return std::make_shared<WizardPage>(number, title, description, text);
}

// The welcome and finish pages are kept outside root_, so that positions in its list count the
// program's pages alone and Reset can clear them without losing these two.
WizardManager::WizardManager(QWidget* parent)
    : QWidget(parent), root_(MakeWizardPage(-1, {}, {})),
      welcome_(MakeWizardPage(kWelcomePage, {}, {})), finish_(MakeWizardPage(kFinishPage, {}, {})) {
    setFixedSize(kPageWidth, kHeadingHeight + kPageHeight + kButtonRowHeight);

    heading_ = new QFrame(this);
    heading_->setGeometry(0, 0, kPageWidth, kHeadingHeight);
    // Without this the heading would not paint its own background, and the palette change below
    // would not show.
    heading_->setAutoFillBackground(true);
    QPalette pal = heading_->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    heading_->setPalette(pal);
    lblHeading_ = new QLabel(heading_);
    lblHeading_->setFont(boldFont(this, 0));
    lblHeading_->setGeometry(16, 8, kPageWidth - 32, 18);
    lblDescription_ = new QLabel(heading_);
    lblDescription_->setGeometry(32, 28, kPageWidth - 48, 18);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // Covers the last two pixels of the heading's height. It is a child of the wizard and not of
    // the heading, so show has to hide it separately.
    rule->setGeometry(0, kHeadingHeight - 2, kPageWidth, 2);
    headingRule_ = rule;

    stack_ = new QStackedWidget(this);
    stack_->setGeometry(0, kHeadingHeight, kPageWidth, kPageHeight);
    welcomeFrame_ = ownPage(stack_, lblWelcomeHeadline_, lblWelcomeText_);
    chkSkipIntro = new QCheckBox(QStringLiteral("&Skip this page in future"), welcomeFrame_);
    welcomeFrame_->layout()->addWidget(chkSkipIntro);
    finishFrame_ = ownPage(stack_, lblFinishHeadline_, lblFinishText_);
    stack_->addWidget(welcomeFrame_);
    stack_->addWidget(finishFrame_);
    connect(chkSkipIntro, &QCheckBox::toggled, this, [this](bool on) { saveSkipIntro(on); });

    auto* rule2 = new QFrame(this);
    rule2->setFrameShape(QFrame::HLine);
    rule2->setFrameShadow(QFrame::Sunken);
    rule2->setGeometry(0, kHeadingHeight + kPageHeight, kPageWidth, 2);
    const int y = kHeadingHeight + kPageHeight + 10;
    cmdBack = new QPushButton(QStringLiteral("< &Back"), this);
    cmdNext = new QPushButton(QStringLiteral("&Next >"), this);
    cmdFinish = new QPushButton(QStringLiteral("&Finish"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdBack->setGeometry(kPageWidth - 284, y, 84, 26);
    cmdNext->setGeometry(kPageWidth - 196, y, 84, 26);
    // Finish has the same place as Next; show makes exactly one of the two visible.
    cmdFinish->setGeometry(kPageWidth - 196, y, 84, 26);
    cmdCancel->setGeometry(kPageWidth - 96, y, 84, 26);
    cmdFinish->hide();
    connect(cmdBack, &QPushButton::clicked, this, &WizardManager::PressBack);
    connect(cmdNext, &QPushButton::clicked, this, &WizardManager::PressNext);
    connect(cmdCancel, &QPushButton::clicked, this, &WizardManager::PressCancel);
    connect(cmdFinish, &QPushButton::clicked, this, &WizardManager::PressFinish);
    lblWelcomeHeadline_->setText(QStringLiteral("Import Audio Wizard"));
    lblFinishHeadline_->setText(QStringLiteral("Finished Importing"));
}

WizardManager::~WizardManager() = default;

void WizardManager::SetWelcomeText(const QString& text) { lblWelcomeText_->setText(text); }
QString WizardManager::WelcomeText() const { return lblWelcomeText_->text(); }
void WizardManager::SetFinishHeadline(const QString& text) { lblFinishHeadline_->setText(text); }
void WizardManager::SetFinishText(const QString& text) { lblFinishText_->setText(text); }
QString WizardManager::FinishHeadline() const { return lblFinishHeadline_->text(); }
QString WizardManager::FinishText() const { return lblFinishText_->text(); }

// Without a path the welcome page is not skipped. A missing value reads as 0, which also means no;
// any other number means skip.
bool WizardManager::SkipIntro() const {
    if (skipIntroPath_.isEmpty()) return false;
    const auto [key, name] = splitPath(skipIntroPath_);
    return helpers::Registry().ReadRegistryNumber(helpers::HKEY_CURRENT_USER, key, name, 0) != 0;
}

void WizardManager::saveSkipIntro(bool skip) {
    if (skipIntroPath_.isEmpty()) return;
    const auto [key, name] = splitPath(skipIntroPath_);
    helpers::Registry().WriteRegistryNumber(helpers::HKEY_CURRENT_USER, key, name, skip ? 1 : 0);
}

// With current_ empty, Next and Back do nothing until a page is shown again. The frames bound to
// page numbers and the texts of the welcome and finish pages are kept.
void WizardManager::Reset() {
    root_->Clear();
    current_.reset();
    SetBackEnabled(true);
    SetNextEnabled(true);
    SetCancelEnabled(true);
}

QWidget* WizardManager::PageArea() const { return stack_; }

// The stack becomes the frame's parent, and a frame already in it is not added twice. Binding
// another frame to the same number replaces the entry that show looks up.
void WizardManager::BindFrame(QWidget* frame, int32_t pageNumber) {
    if (!frame) return;
    if (frame->parentWidget() != stack_) frame->setParent(stack_);
    if (stack_->indexOf(frame) < 0) stack_->addWidget(frame);
    frames_[pageNumber] = frame;
}

void WizardManager::Start(int32_t /*mode*/) {
    const bool skip = SkipIntro();
    // setChecked would raise toggled, and saveSkipIntro would write back the value just read.
    chkSkipIntro->blockSignals(true);
    chkSkipIntro->setChecked(skip);
    chkSkipIntro->blockSignals(false);
    // Skipping needs a page to skip to: with an empty list the welcome page is shown even when the
    // choice is set.
    if (skip && !root_->Pages().empty()) show(root_->Pages().front());
    else show(welcome_);
    emit PageShown(false);
}

// The program's pages come first, so one that uses the number of the finish or welcome page hides
// the frame's own. An empty name matches by number alone; for the two own pages the name is not
// looked at.
std::shared_ptr<WizardPage> WizardManager::FindPage(const QString& name, int32_t number) const {
    for (const auto& page : root_->Pages())
        if (page->PageNumber() == number && (name.isEmpty() || page->Title() == name)) return page;
    if (number == kFinishPage) return finish_;
    if (number == kWelcomePage) return welcome_;
    return nullptr;
}

// A jump by the program raises neither NextBack nor PageShown; a null page changes nothing.
void WizardManager::SetCurrentPage(std::shared_ptr<WizardPage> page) {
    if (page) show(page);
}

void WizardManager::Refresh() { repaint(); }

void WizardManager::show(const std::shared_ptr<WizardPage>& page) {
    current_ = page;
    const bool own = page == welcome_ || page == finish_;
    // The welcome and finish pages have no heading: they use its room too.
    heading_->setVisible(!own);
    headingRule_->setVisible(!own);
    // On the two own pages the stack starts at 0 and is 54 pixels taller, so its lower edge stays
    // in place above the buttons.
    stack_->setGeometry(0, own ? 0 : kHeadingHeight, kPageWidth, kPageHeight + (own ? kHeadingHeight : 0));
    lblHeading_->setText(page->Title());
    lblDescription_->setText(page->Description());
    QWidget* frame = nullptr;
    if (page == welcome_) frame = welcomeFrame_;
    else if (page == finish_) frame = finishFrame_;
    else if (auto it = frames_.find(page->PageNumber()); it != frames_.end()) frame = it->second;
    // A page without a bound frame changes the heading and the buttons, while the stack goes on
    // showing its present frame.
    if (frame) {
        stack_->setCurrentWidget(frame);
        frame->show();
    }
    // The frame's own button states on each page; the program changes them
    // from its PageShown handler.
    const bool finish = page == finish_;
    cmdFinish->setVisible(finish);
    cmdNext->setVisible(!finish);
    // Back is off on the first page when the welcome page is skipped, since moveBy would find no
    // target there. On the finish page Back, Next and Cancel are all off, which leaves Finish.
    SetBackEnabled(!finish && page != welcome_ && !(indexOf(page) == 0 && SkipIntro()));
    SetNextEnabled(!finish);
    SetCancelEnabled(!finish);
}

// Compares the pointers and not the page numbers. The result is -1 for the welcome and finish
// pages and for a page that is not in the list.
int WizardManager::indexOf(const std::shared_ptr<WizardPage>& page) const {
    const auto& pages = root_->Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page) return int(i);
    return -1;
}

// Finds the page one step away and shows it. With three pages, Next on the last one gives index 3
// and so the finish page; Back on the first gives -1 and so the welcome page, or no target when
// that is skipped. Without a target nothing is shown and no signal is raised, as for Next on the
// welcome page with an empty list or for a step from the finish page.
void WizardManager::moveBy(int step) {
    const auto& pages = root_->Pages();
    std::shared_ptr<WizardPage> target;
    if (current_ == welcome_) {
        if (step > 0 && !pages.empty()) target = pages.front();
    } else if (current_ != finish_) {
        const int i = indexOf(current_) + step;
        if (i < 0) target = SkipIntro() ? nullptr : welcome_;
        else if (i >= int(pages.size())) target = finish_;
        else target = pages[size_t(i)];
    }
    if (!target) return;
    show(target);
    // True means the page was reached by going back. Raised after show, so that the handler sees
    // the new page as the current one.
    emit PageShown(step < 0);
}

void WizardManager::PressNext() {
    // Checks the button itself because the program can call this directly, without a click that a
    // disabled button would swallow.
    if (!current_ || !cmdNext->isEnabled()) return;
    if (current_ != welcome_) {
        bool cancel = false;
        // The handler may jump elsewhere with SetCurrentPage. A changed current_ then means the
        // move is already done, and a further step would pass over a page.
        const auto before = current_;
        emit NextBack(0, cancel);
        if (cancel || current_ != before) return;
    }
    moveBy(1);
}

void WizardManager::PressBack() {
    if (!current_ || !cmdBack->isEnabled()) return;
    // The question carries 1 for Back, where PressNext sends 0. The welcome page is left without
    // asking, as it is not one of the program's pages.
    if (current_ != welcome_) {
        bool cancel = false;
        const auto before = current_;
        emit NextBack(1, cancel);
        if (cancel || current_ != before) return;
    }
    moveBy(-1);
}

void WizardManager::PressCancel() {
    // Cancel raises the same signal as Finish, without an argument; a handler that must tell them
    // apart has to look at the page being shown.
    if (cmdCancel->isEnabled()) emit Finished();
}

void WizardManager::PressFinish() { emit Finished(); }

void WizardManager::SetBackEnabled(bool on) { cmdBack->setEnabled(on); }
void WizardManager::SetNextEnabled(bool on) { cmdNext->setEnabled(on); }
void WizardManager::SetCancelEnabled(bool on) { cmdCancel->setEnabled(on); }
bool WizardManager::BackEnabled() const { return cmdBack->isEnabled(); }
bool WizardManager::NextEnabled() const { return cmdNext->isEnabled(); }
bool WizardManager::CancelEnabled() const { return cmdCancel->isEnabled(); }

} // namespace orvale::components
