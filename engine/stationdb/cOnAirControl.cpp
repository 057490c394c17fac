/*
 * Turns changes of the two control flags, refusals and messages into signals, and links four of
 * those signals to an event-log writer. The flags are independent: setting one never touches the
 * other. Clearing either raises the same ended signal, so going from both true to both false
 * raises it twice and writes entry 104 twice.
 */
#include "engine/stationdb/cOnAirControl.h"

namespace orvale {

void cOnAirControl::SetRequested(bool value) {
    // Setting the value already held raises nothing, so repeated calls write no duplicate log
    // entries.
    if (value == requested_)
        return;
    requested_ = value;
    if (value)
        emit OnAirControlRequested();
    else
        emit OnAirControlEnded();
}

void cOnAirControl::SetGranted(bool value) {
    if (value == granted_)
        return;
    granted_ = value;
    if (value)
        emit OnAirControlGranted();
    else
        emit OnAirControlEnded();
}

void cOnAirControl::MessageRecieved(const QString& MessageText) { emit OnAirControlMessage(MessageText); }

void cOnAirControl::RequestDenied(const QString& Reason) { emit OnAirControlDenied(Reason); }

// The connections last until control or context is destroyed. Being direct, they write the entry
// before the emitting call returns.
void ConnectOnAirEventLog(cOnAirControl& control, QObject* context, DirectoryEventWriter writeEvent) {
    // A failing writer is not the caller's concern: the flag change stands.
    auto entry = [writeEvent](int32_t code, const char* text, const QString& detail) {
        // An empty writer is accepted and writes nothing.
        if (writeEvent)
            writeEvent(code, QString::fromLatin1(text), detail, 1);
    };
    QObject::connect(&control, &cOnAirControl::OnAirControlRequested, context,
                     [entry] { entry(101, "Station Control Requested", {}); }, Qt::DirectConnection);
    QObject::connect(&control, &cOnAirControl::OnAirControlDenied, context,
                     [entry](const QString& reason) {
                         entry(102, "Station Control Denied",
                               reason.isEmpty() ? QString() : QStringLiteral("Reason: ") + reason);
                     },
                     Qt::DirectConnection);
    QObject::connect(&control, &cOnAirControl::OnAirControlGranted, context,
                     [entry] { entry(103, "Station Control Granted", {}); }, Qt::DirectConnection);
    QObject::connect(&control, &cOnAirControl::OnAirControlEnded, context,
                     [entry] { entry(104, "Station Control Released", {}); }, Qt::DirectConnection);
}

} // namespace orvale
