/*
 * Calls the interface classes just as they stand and checks that each answers with nothing: zero,
 * false, null or an empty text. They are ordinary classes that can be created, so an
 * implementation overrides what it needs and inherits these answers for the rest. Changing a
 * default here therefore changes what such implementations report.
 */
#include "cartbank/cHardDiskItem.h"
#include "engine/core/iImportHandler.h"
#include "engine/core/iPlaySysAudio.h"
#include "engine/core/iPlaySysGeneral.h"
#include "engine/core/iPlaySysPlayLog.h"
#include <gtest/gtest.h>

using namespace orvale;

namespace {

TEST(PlaySysInterfaces, TheEngineDefaultsAnswerEmpty) {
    iPlaySysAudio audio;
    // GetHDItem takes the level by reference, so a variable is needed and a constant would not
    // compile.
    enHDInfoLevel level = hiilFull;
    cHardDiskItem cart;
    EXPECT_EQ(audio.DebugMode(), 0);
    EXPECT_EQ(audio.GetHDItem("1", level), nullptr);
    EXPECT_FALSE(audio.IsHDReferenceValid("1"));
    EXPECT_FALSE(audio.IsHDReferenceInRange("1", "1", "2"));
    EXPECT_EQ(audio.HDPercentagePositionInRange("1", "1", "2"), 0.0f);
    EXPECT_EQ(audio.Flags(), 0);
    EXPECT_EQ(audio.SaveHDItem("1", cart, hiilBasic, true, false), 0);
    EXPECT_EQ(audio.GetNextHDReference("1"), "");
    EXPECT_FALSE(audio.GetSupportFiles());
    EXPECT_FALSE(audio.Initialise());
    EXPECT_EQ(audio.CartBank(), nullptr);
    EXPECT_FALSE(audio.ImportAudioFile(0, "1", "a.wav", false, false));

    iPlaySysGeneral general;
    // The command name is not echoed: an unknown command gives an empty record, not one with just
    // its name filled in.
    const tyCommandInfo command = general.GetCommand("Jingle");
    EXPECT_EQ(command.CommandType, ectNone);
    EXPECT_TRUE(command.CommandName.isEmpty());
    EXPECT_TRUE(command.Information.isEmpty());
    EXPECT_FALSE(general.GetCommandReferences());
    EXPECT_EQ(general.Orvale3(), nullptr);

    iPlaySysPlayLog playLog;
    std::vector<std::shared_ptr<cPlayLog>> logs;
    EXPECT_FALSE(playLog.AddPlayLog(nullptr));
    EXPECT_EQ(playLog.GetPlayLogs({}, {}, logs), 0);

    iImportHandler handler;
    EXPECT_FALSE(handler.PreImportAudio());
    EXPECT_FALSE(handler.AudioImported("a.wav", "1"));
}

} // namespace
