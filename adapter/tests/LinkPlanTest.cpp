// The plans of the link tools' joins and unjoins that a killed run left: the
// store settles them itself, on the claim of their cart (a program that
// opened the store before the kill) and on every open of the folder.
#include "TestStore.h"

#include "adapter/LinkPlan.h"
#include "cartbank/cCartbank.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

using namespace orvale;
using namespace orvale::testing;

namespace {

// A plan as a killed run leaves it: written whole, owned by nobody.
void LeavePlan(const char* kind, int32_t n, const QString& storeFile, const QString& linked) {
    const QString text = QString("%1\nREF=%2\nSTORE=%3\nLINKED=%4\n").arg(kind).arg(n).arg(storeFile, linked);
    ASSERT_TRUE(WriteFile(cLinkPlan::PlanFileOf(storeFile), text.toUtf8()));
}

TEST(LinkPlan, WhatAKilledJoinOrUnjoinLeftIsSettledByTheClaimAndByTheOpen) {
    TestStore t;
    t.Adapter().CartBank()->AllowAudioFileLinking = 1;
    CartStore& store = t.Store();
    const QString folder = TestStore::Folder;

    // A join killed between the move of cart 7's audio and its link, while
    // this store was open: the claim of the cart brings the audio back.
    const QString seven = store.CartAudioFileName(7, true);
    t.PutRecord(7, TestStore::Cart("Seven"));
    ASSERT_TRUE(WriteFile(folder + "\\Seven.WAV", "RIFF7"));
    LeavePlan("JOIN", 7, seven, folder + "\\Seven.WAV");
    {
        int32_t error = 0;
        const auto claim = store.ClaimInfoRecord(7, error);
        ASSERT_TRUE(claim) << error;
        EXPECT_EQ(ReadFile(seven), "RIFF7");
        EXPECT_FALSE(platform::fs::FileExists(folder + "\\Seven.WAV"));
        EXPECT_FALSE(platform::fs::FileExists(cLinkPlan::PlanFileOf(seven)));
    }

    // An unjoin killed after cart 8's file came back, before its link went:
    // the next open removes the link.  A join whose store name holds a file
    // again (another program filled the cart) keeps that file as the cart's
    // audio, and the moved file is never removed.
    const QString eight = store.CartAudioFileName(8, true);
    t.PutRecord(8, TestStore::Cart("Eight"));
    ASSERT_TRUE(WriteFile(eight, "RIFF8"));
    ASSERT_TRUE(store.WriteLinkFile(8, folder + "\\Eight.WAV"));
    LeavePlan("UNJOIN", 8, eight, folder + "\\Eight.WAV");
    const QString nine = store.CartAudioFileName(9, true);
    t.PutRecord(9, TestStore::Cart("Nine"));
    ASSERT_TRUE(WriteFile(folder + "\\Nine.WAV", "RIFF9"));
    ASSERT_TRUE(WriteFile(nine, "another file"));
    LeavePlan("JOIN", 9, nine, folder + "\\Nine.WAV");
    store.CloseLocations();
    ASSERT_FALSE(store.OpenLocations(0, true));
    EXPECT_EQ(store.CartAudioFileName(8, false), eight);
    EXPECT_FALSE(platform::fs::FileExists(store.CartFileName(8, QLatin1StringView(".FLK"))));
    EXPECT_EQ(store.CartAudioFileName(9, false), nine);
    EXPECT_EQ(ReadFile(nine), "another file");
    EXPECT_EQ(ReadFile(folder + "\\Nine.WAV"), "RIFF9");
    for (const QString& file : {eight, nine}) EXPECT_FALSE(platform::fs::FileExists(cLinkPlan::PlanFileOf(file))) << file.toStdString();
}

} // namespace
