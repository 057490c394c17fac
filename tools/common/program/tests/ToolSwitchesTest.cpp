// The command-line rules every tool keeps before it starts.
#include "tools/common/program/ToolSwitches.h"
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// A tool with one switch of each kind, one need, one conflict and two unattended forms.
// "/Profile", "/DEBUG" and "/PLAYERS" are left out because the cases below expect them from the
// common list.
tyApplicationInfo Loader() {
    tyApplicationInfo app;
    app.ExeName = QStringLiteral("BankLoader3");
    app.Switches = {{QStringLiteral("/FILES"), tyToolSwitch::Value},
                    {QStringLiteral("/START"), tyToolSwitch::Value},
                    {QStringLiteral("/SILENT"), tyToolSwitch::Flag},
                    {QStringLiteral("/SEPARATOR"), tyToolSwitch::FlagOrValue}};
    app.SwitchNeeds = {{QStringLiteral("/SILENT"), QStringLiteral("/FILES")}};
    app.SwitchConflicts = {{QStringLiteral("/FILES"), QStringLiteral("/SEPARATOR")}};
    // Either form is enough by itself. "/AUTO" and "/QUIT" are not among the switches above: the
    // unattended check looks only at names, while CommandLineFault would refuse them as unknown.
    app.UnattendedForms = {{QStringLiteral("/SILENT")}, {QStringLiteral("/AUTO"), QStringLiteral("/QUIT")}};
    return app;
}

TEST(ToolSwitches, EachFaultIsNamedInOneLine) {
    // An empty fault means the line is accepted. A row meant for a later rule has to pass the
    // earlier ones: "/SILENT=yes" fails on its own form, but "/SILENT" alone is well formed and so
    // reaches the check of needs.
    const struct {
        QStringList arguments;
        QString fault;
    } cases[] = {
        {{}, {}},
        {{"/files=c:\\a.wav", "/Silent", "/START=7", "/profile=Studio", "/DEBUG", "/debug=MAX", "/PLAYERS=4"}, {}},
        {{"/SEPARATOR"}, {}},
        {{"/SEPARATOR="}, {}},
        {{"/START=1", "/SEPARATOR=;"}, {}},
        {{"/FILE=c:\\a.wav"}, "unknown switch \"/FILE=c:\\a.wav\""},
        {{"/FILES=a.wav", "/SILNET"}, "unknown switch \"/SILNET\""},
        {{"a.wav"}, "unknown argument \"a.wav\": every argument is a switch (\"/NAME\" or \"/NAME=value\")"},
        {{"/FILES="}, "the switch \"/FILES\" needs a value: \"/FILES=<value>\""},
        {{"/FILES"}, "the switch \"/FILES\" needs a value: \"/FILES=<value>\""},
        {{"/Profile="}, "the switch \"/Profile\" needs a value: \"/Profile=<value>\""},
        {{"/FILES=a.wav", "/SILENT=yes"}, "the switch \"/SILENT\" takes no value: \"/SILENT=yes\""},
        {{"/SILENT"}, "the switch \"/SILENT\" needs \"/FILES\" as well"},
        // the debug levels are words of their own; any other is refused
        {{"/DEBUG=normal", "/DEBUG=Off", "/DEBUG=medium", "/DEBUG=NONE", "/DEBUG="}, {}},
        {{"/DEBUG=LOUD"}, "\"/DEBUG=LOUD\" is not a value of the switch \"/DEBUG\": it takes MAX, NORMAL, MEDIUM, OFF, NONE"},
        {{"/DEBUG=5"}, "\"/DEBUG=5\" is not a value of the switch \"/DEBUG\": it takes MAX, NORMAL, MEDIUM, OFF, NONE"},
        // alternatives, in any case and with or without a value
        {{"/files=a.wav", "/Separator"}, "the switches \"/FILES\" and \"/SEPARATOR\" are alternatives: give one of them"},
    };
    // The whole text is compared, so a change of wording in CommandLineFault has to be made in the
    // table too.
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineFault(Loader(), c.arguments), c.fault) << c.arguments.join(' ').toStdString();
}

TEST(ToolSwitches, AnUnattendedFormNeedsAllItsSwitches) {
    // Switches outside the form, here "/FILES=a", do not stop it from matching, and neither does
    // the order or case of its names.
    EXPECT_TRUE(IsUnattendedCommandLine(Loader(), {"/FILES=a", "/silent"}));
    EXPECT_TRUE(IsUnattendedCommandLine(Loader(), {"/quit", "/Auto"}));
    EXPECT_FALSE(IsUnattendedCommandLine(Loader(), {"/AUTO"}));
    EXPECT_FALSE(IsUnattendedCommandLine(Loader(), {"/FILES=a"}));
}

} // namespace
