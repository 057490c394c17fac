// Times one item so that it ends exactly at the next full hour: as its start
// moment (the hour less the item's length) approaches, Check raises Cue,
// then NearEnd, then Play, each at most once per SetItem.  It plays nothing
// itself; the host cues and starts the item when told.
#pragma once
#include "engine/export.h"
#include <QObject>
#include <QString>
#include <QTime>
#include <functional>

namespace orvale {

class HVORVALE3_EXPORT cAutoPlay : public QObject {
    Q_OBJECT
public:
    static constexpr char ClassId[] = "{E9668F60-00EA-4467-8E9A-CD26AF8C0B22}";
    static constexpr char InterfaceId[] = "{2519D708-6C49-4A58-AA5E-4EBB920FBC6A}";
    static constexpr char EventInterfaceId[] = "{3F0C949E-1F36-4B1E-8644-854F8A396FA1}";

    // The local time of day, read once per Check.
    using Clock = std::function<QTime()>;
    explicit cAutoPlay(Clock clock = {});

    QString Reference() const { return reference_; }
    QString Caption() const { return caption_; }
    float Length() const { return length_; }
    float CueTime() const { return cueTime_; }
    void SetCueTime(float value);
    float NearEndTime() const { return nearEndTime_; }
    void SetNearEndTime(float value);
    void ClearItem();
    void SetItem(const QString& Reference, const QString& Caption, float Length);
    void Check();

signals:
    void Changed(const QString& Reference, const QString& Caption, float Length);
    void Play(const QString& Reference);
    void NearEnd(const QString& Reference);
    void Cue(const QString& Reference);

private:
    void clear();

    Clock clock_;
    QString reference_;
    QString caption_;
    float length_ = 0;
    float nearEndTime_ = 1;
    float cueTime_ = 5;
    bool playRaised_ = false;
    bool cueRaised_ = false;
    bool nearEndRaised_ = false;
};

} // namespace orvale
