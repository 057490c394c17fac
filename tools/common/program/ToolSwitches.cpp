/*
 * Checks a tool's command line against its own switches and the common ones, and answers with the
 * first fault found. Each argument is checked alone, from left to right; only when all of them
 * pass are the rules between switches applied to the whole list. Switch names match in any case,
 * and whether a switch is present never depends on its value.
 */
#include "tools/common/program/ToolSwitches.h"
#include <optional>

namespace orvale {
namespace {

// The switches every tool takes: the tool frame reads them at start-up.
const std::vector<tyToolSwitch>& CommonSwitches() {
    static const std::vector<tyToolSwitch> switches{
        {QStringLiteral("/Profile"), tyToolSwitch::Value},
        // the debug levels: MAX, NORMAL (or MEDIUM) and OFF (or NONE)
        {QStringLiteral("/DEBUG"), tyToolSwitch::FlagOrValue,
         {QStringLiteral("MAX"), QStringLiteral("NORMAL"), QStringLiteral("MEDIUM"), QStringLiteral("OFF"),
          QStringLiteral("NONE")}},
        {QStringLiteral("/PLAYERS"), tyToolSwitch::Value},
    };
    return switches;
}

// The argument's switch name: up to its "=", or the whole argument.
QString SwitchName(const QString& argument) {
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    return equals < 0 ? argument : argument.left(equals);
}

// The tool's own list is searched first, so a tool that declares a common switch such as "/DEBUG"
// replaces its kind and values.
std::optional<tyToolSwitch> FindSwitch(const tyApplicationInfo& application, const QString& name) {
    for (const auto* list : {&application.Switches, &CommonSwitches()})
        for (const tyToolSwitch& s : *list)
            if (s.Name.compare(name, Qt::CaseInsensitive) == 0) return s;
    return std::nullopt;
}

bool HasSwitch(const QStringList& arguments, const QString& name) {
    for (const QString& a : arguments)
        if (SwitchName(a).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

QString CommandLineFault(const tyApplicationInfo& application, const QStringList& arguments) {
    for (const QString& argument : arguments) {
        const QString name = SwitchName(argument);
        const std::optional<tyToolSwitch> known =
            argument.startsWith(QLatin1Char('/')) ? FindSwitch(application, name) : std::nullopt;
        if (!known) {
            if (!argument.startsWith(QLatin1Char('/')))
                return QStringLiteral("unknown argument %1: every argument is a switch (\"/NAME\" or \"/NAME=value\")")
                    .arg(Quoted(argument));
            return QStringLiteral("unknown switch %1").arg(Quoted(argument));
        }
        const bool hasValue = argument.size() > name.size();
        // "/DEBUG=" is one character longer than its name, so it has a value, though an empty one.
        // That is enough for a flag to be refused, while a switch that takes either form accepts
        // it.
        const QString value = hasValue ? argument.mid(name.size() + 1) : QString();
        if (known->Kind == tyToolSwitch::Flag && hasValue)
            return QStringLiteral("the switch %1 takes no value: %2").arg(Quoted(known->Name), Quoted(argument));
        if (known->Kind == tyToolSwitch::Value && value.trimmed().isEmpty())
            return QStringLiteral("the switch %1 needs a value: %2").arg(Quoted(known->Name), Quoted(known->Name + "=<value>"));
        // A blank value passes here, since a switch that requires one has already returned above.
        // A switch that lists no values takes any text.
        if (!value.trimmed().isEmpty() && !known->Values.isEmpty() && !known->Values.contains(value.trimmed(), Qt::CaseInsensitive))
            return QStringLiteral("%1 is not a value of the switch %2: it takes %3")
                .arg(Quoted(argument), Quoted(known->Name), known->Values.join(QStringLiteral(", ")));
    }
    // Every argument is known by now, so "/SILENT /FILE=a" is reported as an unknown "/FILE=a" and
    // not as a missing "/FILES".
    for (const auto& [first, second] : application.SwitchNeeds)
        if (HasSwitch(arguments, first) && !HasSwitch(arguments, second))
            return QStringLiteral("the switch %1 needs %2 as well").arg(Quoted(first), Quoted(second));
    for (const auto& [one, other] : application.SwitchConflicts)
        if (HasSwitch(arguments, one) && HasSwitch(arguments, other))
            return QStringLiteral("the switches %1 and %2 are alternatives: give one of them").arg(Quoted(one), Quoted(other));
    return {};
}

bool IsUnattendedCommandLine(const tyApplicationInfo& application, const QStringList& arguments) {
    for (const QStringList& form : application.UnattendedForms) {
        // An empty form has no switch that could fail the loop below, so without this start value
        // it would match every command line.
        bool all = !form.isEmpty();
        for (const QString& name : form) all = all && HasSwitch(arguments, name);
        if (all) return true;
    }
    return false;
}

} // namespace orvale
