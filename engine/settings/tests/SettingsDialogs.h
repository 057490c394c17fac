// Test support of the settings dialog's tabs: answering the modal detail
// dialogs they open, and a settings dialog on a data location.
#pragma once
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/settings/frmOrvaleSettings.h"
#include "platform/FileSystem.h"
#include "testsupport/FileSizeLimit.h"
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace orvale::testing {

// Runs `act` on the modal dialog of type D that the next call opens, once it
// is shown; a dialog `act` leaves open is rejected, so no test can hang.
template <typename D>
void OnNextDialog(std::function<void(D&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no " << D::staticMetaObject.className() << " was shown";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) dialog->done(0);
    });
}

// A settings dialog on the data location d:\Orvale.
class SettingsTab : public ::testing::Test {
protected:
    static inline const QString kData = QStringLiteral("d:\\Orvale");
    void SetUp() override {
        qputenv("ORVALE_COMPUTERNAME", "studio-pc");
        platform::fs::MakeFolder(kData);
        settings.SetDataLocation(kData);
    }
    void TearDown() override { qunsetenv("ORVALE_COMPUTERNAME"); }
    std::unique_ptr<frmOrvaleSettings> open() {
        auto form = std::make_unique<frmOrvaleSettings>();
        form->SetSettings(&settings);
        return form;
    }
    cOrvale3 root;
    cOrvale3Settings settings;
};

} // namespace orvale::testing
