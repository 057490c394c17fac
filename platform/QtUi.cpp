// The Qt widgets UI: message boxes, input boxes, file and folder dialogs, the
// wait cursor and a progress window.
#include "platform/Paths.h"
#include "platform/UiChoice.h"
#include "platform/UiService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <algorithm>

namespace orvale::platform {
namespace {

// A Qt widget UI needs a QApplication on a platform that shows windows.
bool canShowWidgets() {
    // The cast fails when no application object exists and also for a plain QCoreApplication, so a
    // console program gets false before the platform name or the screen is asked for.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    return QGuiApplication::primaryScreen() != nullptr;
}

// The widget UI offers itself as the process's default when the library
// loads; it is taken whenever widgets can be shown.
const bool widgetUiOffered = [] {
    // The function stored here runs canShowWidgets() on each call, not at load time, when the
    // application object may not exist yet.
    DefaultWidgetUi() = []() -> UiService* {
        if (!canShowWidgets()) return nullptr;
        // Built on the first call that passes the check and destroyed at process exit, possibly
        // after the application object, which is why the destructor tests for one.
        static QtUi qtUi;
        return &qtUi;
    };
    return true;
}();

// The icon is one number held in bits 4 to 6, not a set of flags, so the masked value is compared
// whole.
QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case mb::Critical: return QMessageBox::Critical;
    case mb::Question: return QMessageBox::Question;
    case mb::Exclamation: return QMessageBox::Warning;
    case mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Pairs the result a caller gets with the Qt button that stands for it; MsgBox goes from result to
// button before the box is shown and back again after.
struct ButtonMap {
    int result;
    QMessageBox::StandardButton button;
};

// The low three bits select the button set. A value without a case gets a single OK, so the list
// is never empty.
std::vector<ButtonMap> buttonsOf(int style) {
    switch (style & 0x7) {
    case mb::OKCancel: return {{mb::OK, QMessageBox::Ok}, {mb::Cancel, QMessageBox::Cancel}};
    case mb::AbortRetryIgnore:
        return {{mb::Abort, QMessageBox::Abort}, {mb::Retry, QMessageBox::Retry}, {mb::Ignore, QMessageBox::Ignore}};
    case mb::YesNoCancel:
        return {{mb::Yes, QMessageBox::Yes}, {mb::No, QMessageBox::No}, {mb::Cancel, QMessageBox::Cancel}};
    case mb::YesNo: return {{mb::Yes, QMessageBox::Yes}, {mb::No, QMessageBox::No}};
    case mb::RetryCancel: return {{mb::Retry, QMessageBox::Retry}, {mb::Cancel, QMessageBox::Cancel}};
    default: return {{mb::OK, QMessageBox::Ok}};
    }
}

// Dialogs open native folders; a Windows-form folder is translated first.
QString nativeFolder(const QString& folder) {
    // An empty folder is passed on as it is, leaving the starting folder to Qt.
    if (folder.isEmpty()) return folder;
    return paths::IsWindowsForm(folder) ? paths::ToNative(folder) : folder;
}

// Qt's file dialogs report a cancel as an empty path, which becomes nullopt here. A choice under
// the machine root goes back in Windows form, so callers can store it like their other paths.
std::optional<QString> chosenOrCancelled(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return paths::ToWindows(path);
}

// A message taller than half the screen would push its buttons out of
// reach: its opening (up to the first empty line) stays the box's text, and
// the rest (the list a problem names) scrolls in a read-only field below it,
// so that the box fits the screen whatever the list's length.
void fitToScreen(QMessageBox& box, const QString& prompt) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // With 1080 pixels of room and 18 per line, 29 lines (522) stay under the limit of 540 and
    // leave the box alone; 30 lines (540) are split.
    if ((prompt.count(u'\n') + 1) * QFontMetrics(box.font()).lineSpacing() < room.height() / 2) return;
    // This relies on how QMessageBox lays itself out inside. If either part is not found, the box
    // keeps its full text.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!grid || !buttons) return;
    qsizetype split = prompt.indexOf(QStringLiteral("\n\n"));
    if (split < 0) split = prompt.indexOf(u'\n');
    box.setText(prompt.left(split).trimmed());
    // The box as parent deletes the field together with itself.
    auto* rest = new QPlainTextEdit(prompt.mid(split).trimmed(), &box);
    rest->setObjectName(QStringLiteral("txtMessageRest"));
    rest->setReadOnly(true);
    rest->setMinimumWidth(std::min(room.width() * 2 / 3, 720));
    rest->setFixedHeight(room.height() / 2);
    // The buttons must leave the grid and return one row lower, or the field would end up beneath
    // them: with 3 rows, the field takes row 3 and the buttons row 4.
    grid->removeWidget(buttons);
    const int row = grid->rowCount();
    grid->addWidget(rest, row, 0, 1, grid->columnCount());
    grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
}

} // namespace

QtUi::QtUi() = default;

// Without an application the dialog is released, not deleted, since destroying a widget then can
// crash. Otherwise progress_ deletes it after this body, and a wait cursor still set is taken off.
QtUi::~QtUi() {
    // The service may outlive the application at exit; widgets must not.
    if (!QCoreApplication::instance()) {
        (void)progress_.release();
        return;
    }
    if (busy_) QApplication::restoreOverrideCursor();
}

int QtUi::MsgBox(const QString& prompt, int style, const QString& title) {
    QMessageBox box(iconOf(style), TitleOrDefault(title), prompt);
    const std::vector<ButtonMap> buttons = buttonsOf(style);
    for (const ButtonMap& b : buttons) box.addButton(b.button);
    const int wanted = mb::DefaultResult(style);
    for (const ButtonMap& b : buttons) {
        if (b.result == wanted) box.setDefaultButton(b.button);
        // Escape, or closing the window, maps to Cancel or to a lone OK. Sets such as Yes/No get
        // no escape button here and fall under Qt's own rule.
        if (b.result == mb::Cancel || (b.result == mb::OK && buttons.size() == 1)) box.setEscapeButton(b.button);
    }
    if (style & mb::SystemModal) box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    // Comes after the rest of the setup because it rearranges the finished layout.
    fitToScreen(box, prompt);
    // For standard buttons exec() returns the StandardButton value, so it can be compared with the
    // map's entries.
    const int clicked = box.exec();
    for (const ButtonMap& b : buttons)
        if (b.button == clicked) return b.result;
    // Closed without a button: what Escape would have chosen, else the default.
    for (const ButtonMap& b : buttons)
        if (b.result == mb::Cancel) return mb::Cancel;
    return wanted;
}

std::optional<QString> QtUi::InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    // The flag, not the text, tells a cancel from an accepted empty answer: the first gives
    // nullopt, the second an empty string.
    const QString text =
        QInputDialog::getText(nullptr, TitleOrDefault(title), prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> QtUi::PasswordBox(const QString& prompt, const QString& title) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, TitleOrDefault(title), prompt, QLineEdit::Password, QString(), &ok);
    if (!ok) return std::nullopt;
    return text;
}

std::optional<QString> QtUi::OpenFile(const QString& title, const QString& folder, const QString& filter) {
    return chosenOrCancelled(QFileDialog::getOpenFileName(nullptr, title, nativeFolder(folder), filter));
}

// One file comes back as its full path. Several come back as the folder and then the bare names,
// separated by zero characters: /d/a.wav and /d/b.wav give "/d", "a.wav", "b.wav". A caller tells
// the forms apart by looking for a zero character.
std::optional<QString> QtUi::OpenFiles(const QString& title, const QString& folder, const QString& filter) {
    const QStringList files = QFileDialog::getOpenFileNames(nullptr, title, nativeFolder(folder), filter);
    if (files.isEmpty()) return std::nullopt;
    if (files.size() == 1) return files.front();
    QString answer = QFileInfo(files.front()).absolutePath();
    for (const QString& file : files) answer += QChar(0) + QFileInfo(file).fileName();
    return answer;
}

std::optional<QString> QtUi::SaveFile(const QString& title, const QString& folder, const QString& filter) {
    return chosenOrCancelled(QFileDialog::getSaveFileName(nullptr, title, nativeFolder(folder), filter));
}

std::optional<QString> QtUi::ChooseFolder(const QString& title, const QString& folder) {
    return chosenOrCancelled(QFileDialog::getExistingDirectory(nullptr, title, nativeFolder(folder)));
}

// Red sits in the lowest byte, then green, then blue. So 0x0080FF opens the dialog at red 255,
// green 128, blue 0, and the answer is packed the same way. Bits above the third byte are dropped.
std::optional<int32_t> QtUi::ChooseColour(int32_t colour, const QString& title) {
    const QColor start(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow(), title);
    if (!chosen.isValid()) return std::nullopt;
    return int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

std::optional<QFont> QtUi::ChooseFont(const QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (!ok) return std::nullopt;
    return chosen;
}

// Qt stacks override cursors, and each one set needs its own restore. Acting only on a change
// keeps at most one of ours there, so busy, busy, not busy still brings the normal cursor back.
void QtUi::SetWaitCursor(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

// A negative percent closes and deletes the window; the next call with zero or more builds a new
// one.
void QtUi::Progress(int percent, const QString& caption) {
    if (percent < 0) {
        progress_.reset();
        return;
    }
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>();
        progress_->setCancelButton(nullptr);
        progress_->setRange(0, 100);
        // Without this Qt would hold the window back for short jobs.
        progress_->setMinimumDuration(0);
        progress_->setWindowTitle(ApplicationTitle());
        // With these two off, reaching 100 neither hides nor resets the window; it stays until a
        // negative percent arrives.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
    }
    progress_->setLabelText(caption);
    // Qt's progress bar ignores a value beyond its range, so 130 is shown as 100 instead of
    // leaving the old position.
    progress_->setValue(std::min(percent, 100));
    progress_->show();
    // Lets the window paint while the caller is busy outside the event loop. User input is held
    // back so that a click cannot start another action in the middle of the job.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace orvale::platform
