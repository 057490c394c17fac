// What a tool tells the user when its start-up ends because the workstation
// is not set up: what is missing, where it was looked for (the registry file
// and the Linux folders behind the Windows paths) and what to do about it.
// Without these a run on a machine that was never set up, or with a mistyped
// "/Profile=", would end without a word.
#pragma once
#include <QString>

namespace orvale {

class cCartbank;
class cOrvale3Settings;

// The workstation settings of `profile` did not pass their check.
// `computerListFailure` is why this computer could not be entered in the
// computer list (its path and the system's reason), when that is known.
QString WorkstationSetupAdvice(const QString& profile, const cOrvale3Settings& settings,
                               const QString& computerListFailure = {});
// The Cartbank settings of `profile` name no primary audio location.
QString CartbankSetupAdvice(const QString& profile);
// The cart store did not open the Cartbank's list files.
QString CartStoreAdvice(const QString& profile, const cCartbank& cartbank);

} // namespace orvale
