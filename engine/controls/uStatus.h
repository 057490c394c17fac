// uStatus: the status strip a playout host places on its window.  It keeps a
// stack of status messages that the host adds and removes, shows the newest
// on a bevelled panel coloured by its status, and tells the host through
// Show and Hide whether it has a message to show.  A click on the strip
// dismisses the newest message when that message is clickable.
#pragma once
#include "engine/export.h"
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace orvale {

class iPropertyBag;
class uPanel3;

inline constexpr const char* kuStatusClassID = "{FD6C4AF1-61EF-47AC-898F-9E46A6016A03}";
inline constexpr const char* kuStatusInterfaceID = "{351BBB1C-E5DA-4CD4-A31A-A413282B164A}";
inline constexpr const char* kuStatusEventsID = "{CC70B59B-FA2C-4412-879D-BA705E10310D}";
inline constexpr const char* ktyStatusMessageID = "{E87F127C-81E6-4D09-903F-66691E9DBA44}";
inline constexpr const char* kenStatusMessageTypeID = "{E004F952-6974-417E-B7E9-9327E58A2B39}";
inline constexpr const char* kenStatusMessageReferenceID = "{79E91660-0328-46C1-85FD-3F7780ADCB83}";

enum enStatusMessageType : int32_t { cmtNormal = 0, cmtCaution = 1, cmtCritical = 2 };

// The part of the host that raised a message; the strip only compares them.
enum enStatusMessageReference : int32_t {
    cmrLog = 1,
    cmrOnAir = 2,
    cmrSegueEditor = 3,
    cmrCommand = 4,
    cmrCartBank = 5,
    cmrInstantCarts = 6,
    cmrDatabase = 7,
};

struct tyStatusMessage {
    enStatusMessageReference Reference = enStatusMessageReference(0);
    QString Message;
    bool Interim = false;     // a later interim message of the same Reference replaces it
    bool Clickable = false;   // the user may dismiss it while it is on top
    enStatusMessageType Status = cmtNormal;
};

class HVORVALE3_EXPORT uStatus : public QWidget {
    Q_OBJECT
public:
    explicit uStatus(QWidget* parent = nullptr);
    ~uStatus() override;

    QFont StatusFont() const { return statusFont_; }
    // Kept for the host's property store; the panel takes it when the stored
    // properties are next loaded.
    void SetStatusFont(const QFont& font);

    // False for an empty text.  An interim message overwrites, in place, the
    // oldest interim message of the same Reference; otherwise it goes on top.
    bool AddStatusMessage(const tyStatusMessage& Message);
    // Removes the oldest message matching Message (compared trimmed and in
    // lower case) of Reference (0: any); with an empty Message every message
    // of that Reference.  False without a criterion or on an empty stack.
    bool RemoveStatusMessages(enStatusMessageReference Reference, const QString& Message);
    bool RemoveAllStatusMessages();

    // The host's property store: first placement, loading and saving.
    void InitProperties();
    void ReadProperties(iPropertyBag& bag);
    void WriteProperties(iPropertyBag& bag) const;

    // The stack, oldest first, and the panel that shows its top.
    const std::vector<tyStatusMessage>& Messages() const { return messages_; }
    uPanel3* Panel() const { return pnlStatus; }

signals:
    void Show();
    void Hide();
    void PropertyChanged(const QString& Name);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void DisplayTopMessage();
    void panelClicked();

    uPanel3* pnlStatus = nullptr;
    QFont statusFont_;
    std::vector<tyStatusMessage> messages_;
};

} // namespace orvale
