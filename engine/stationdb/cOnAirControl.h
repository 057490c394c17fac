// Where this computer stands in the hand-over of station control: whether it
// has asked for control and whether it holds it.  The playout program sets
// the flags and passes refusals and messages in; every change of a flag and
// every refusal or message becomes an event, raised after the new value is
// stored, so a listener reading the flags sees the new state.  Created only by
// the station database, which writes an event-log entry for four of the
// events (ConnectOnAirEventLog).
#pragma once
#include "engine/export.h"
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

namespace orvale {

class HVORVALE3_EXPORT cOnAirControl : public QObject {
    Q_OBJECT
public:
    explicit cOnAirControl(QObject* parent = nullptr) : QObject(parent) {}

    bool RelayMode() const { return relayMode_; }
    void SetRelayMode(bool value) { relayMode_ = value; }   // raises nothing
    bool Requested() const { return requested_; }
    void SetRequested(bool value);
    bool Granted() const { return granted_; }
    void SetGranted(bool value);
    // The state does not change; a denial leaves Requested as it was.
    void MessageRecieved(const QString& MessageText);
    void RequestDenied(const QString& Reason);

signals:
    void OnAirControlRequested();
    void OnAirControlGranted();
    void OnAirControlEnded();
    void OnAirControlDenied(const QString& Reason);
    void OnAirControlMessage(const QString& MessageText);

private:
    bool relayMode_ = false;
    bool requested_ = false;
    bool granted_ = false;
};

// The station database's handlers: entries 101 "Station Control Requested",
// 102 "Station Control Denied" (detail "Reason: " + the reason, or empty),
// 103 "Station Control Granted" and 104 "Station Control Released", each with
// result flag 1, written through `writeEvent` (code, text, detail, result) as
// the events are raised.  Messages write nothing.
using DirectoryEventWriter = std::function<bool(int32_t code, const QString& text, const QString& detail, int32_t result)>;
HVORVALE3_EXPORT void ConnectOnAirEventLog(cOnAirControl& control, QObject* context, DirectoryEventWriter writeEvent);

} // namespace orvale
