// A station for the range batch windows: the cart lister's station of 2000
// cart places, the tool frame started on it without a splash, and a user
// logged in to the directory who may edit carts 1 to 500.
#pragma once
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/iPlaySysAudio.h"
#include "tools/cartbatch/BatchWindow.h"
#include "tools/cartbatch/tests/CatalogStation.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvale::testing {

class BatchStation : public CatalogStation {
protected:
    void SetUp() override {
        CatalogStation::SetUp();
        qputenv("ORVALE_USERNAME", "editor");
    }
    void TearDown() override {
        window.reset();
        if (directory) directory->CloseDirectory();
        CatalogStation::TearDown();
        qunsetenv("ORVALE_USERNAME");
    }

    // Starts the tool frame and logs the editor in.
    void Start(const tyApplicationInfo& application, int32_t cartRight = 1, const QStringList& arguments = {}) {
        SetToolApplication(application);
        SetToolCommandLine(arguments);
        ASSERT_TRUE(InitialiseTool(0, false, QString()));
        directory = std::make_shared<components::DirectoryObject>();
        ASSERT_EQ(directory->OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
        if (!directory->FindUser("editor")) {
            ASSERT_TRUE(directory->AddUser("editor", "pw", cartRight, "1-500", false));
        }
        ASSERT_EQ(directory->Login(2, QStringLiteral("Test"), true), 0);
        Tool().ToolDirectory = directory;
        Tool().ToolEngine->SetHVDirectory(directory);
    }

    // A cart with its three title lines, written to the store's list files.
    void PutCart(int32_t n, const QString& title, const QString& artist, const QString& description) {
        CartStore store(cartbank_);
        ASSERT_FALSE(store.OpenLocations(0, true));
        InfoWorkRecord w = MakeEmptyWorkRecord();
        w.Line1 = FixedLengthText(title, InfoWorkRecord::kLineLength);
        w.Line2 = FixedLengthText(artist, InfoWorkRecord::kLineLength);
        w.Line3 = FixedLengthText(description, InfoWorkRecord::kLineLength);
        w.TotalLength = w.AudioEnd = w.AudioLength = 5.0f;
        ASSERT_EQ(store.WriteInfoRecord(w, n, false), 0);
    }
    std::shared_ptr<cHardDiskItem> Read(int32_t n) {
        enHDInfoLevel level = hiilBasic;
        return Tool().ToolPlaySysAudio->GetHDItem(QString::number(n), level);
    }
    QStringList Lines(int32_t n) {
        auto cart = Read(n);
        if (!cart) return {};
        return {cart->ItemTitle.trimmed(), cart->ArtistName(1).trimmed(), cart->description(1).trimmed()};
    }

    // Sets the range, answers the confirmation and presses Start; the
    // messages shown.
    QStringList RunRange(const QString& start, const QString& end, int answer = platform::mb::Yes) {
        window->txtStart->setText(start);
        window->txtEnd->setText(end);
        Ui().Clear();
        Ui().QueueResult(answer);
        window->cmdStart->click();
        return Ui().Prompts();
    }

    std::shared_ptr<components::DirectoryObject> directory;
    std::unique_ptr<BatchWindow> window;
};

} // namespace orvale::testing
