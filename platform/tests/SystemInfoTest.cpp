/*
 * Checks the host, user and program names and the process memory counters. The host and user tests
 * set an ORVALE_ variable through ScopedEnv: an empty value leaves the real name, of which only
 * the form can be checked, and a given value must come back in the expected form.
 */
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

namespace sysinfo = orvale::platform::sysinfo;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The members initialise in declaration order, so the old state is captured before the body
    // overwrites it. Only the pointer to the name is kept, so the name must outlive the object.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        // qgetenv gives an empty array both for an absent and for an empty variable, so had_
        // decides between restoring and removing.
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(SystemInfo, ComputerNameIsTheShortUpperCasedHostName) {
    {
        const ScopedEnv unset("ORVALE_COMPUTERNAME", {});
        const QString name = sysinfo::ComputerName();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_LE(name.size(), 15);
        EXPECT_FALSE(name.contains(QLatin1Char('.')));
        EXPECT_EQ(name, name.toUpper());
    }
    struct Case { const char* given; const char* name; };
    const Case cases[] = {
        {"studio2", "STUDIO2"},
        {"studio-two.radio.example", "STUDIO-TWO"},
        {"averyveryverylongname", "AVERYVERYVERYLO"},
    };
    for (const Case& c : cases) {
        const ScopedEnv set("ORVALE_COMPUTERNAME", c.given);
        EXPECT_EQ(sysinfo::ComputerName(), QString::fromLatin1(c.name));
    }
}

TEST(SystemInfo, UserAndProgramName) {
    {
        const ScopedEnv unset("ORVALE_USERNAME", {});
        EXPECT_FALSE(sysinfo::UserName().isEmpty());
    }
    const ScopedEnv set("ORVALE_USERNAME", "Presenter");
    EXPECT_EQ(sysinfo::UserName(), QStringLiteral("Presenter"));
    EXPECT_EQ(sysinfo::ProgramName(), QStringLiteral("platform_tests"));
}

TEST(SystemInfo, ProcessMemoryCounters) {
    uint64_t workingSet = 0, pagefile = 0;
    sysinfo::ProcessMemory(&workingSet, &pagefile);
    EXPECT_GT(workingSet, 1024u * 1024u);
    EXPECT_GT(pagefile, 0u);
    sysinfo::ProcessMemory(nullptr, nullptr);   // either counter may be left out
}

} // namespace
