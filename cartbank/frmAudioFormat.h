// The audio-format chooser: a small dialog in which the user picks the type,
// sample rate, channels and sample size or bit rate of a recording format,
// and the one-line description of a format that forms show beside it.
#pragma once
#include "cartbank/export.h"
#include "components/audio/AudioFormatObject.h"
#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;

namespace orvale {

// Bits of the chooser's second argument: which parts of the format the user
// may change.  The first argument is a set of enAudioFormatType bits: the
// types offered (2: WAV only).
enum enAudioFormatChoice : int32_t {
    afcSampleRate = 1,
    afcChannels = 4,
    afcSampleSize = 8,   // bits per sample of PCM WAV, and the WAV coding
    afcBitRate = 16,     // bit rate of the compressed types
};

// "PCM WAV, 44100 Hz, 16 bit, Stereo" and the like; "(no format)" for an
// object without a type.
HVCARTBANK2_EXPORT QString AudioFormatDescription(const components::AudioFormatObject& format);

class HVCARTBANK2_EXPORT frmAudioFormat : public QDialog {
    Q_OBJECT
public:
    frmAudioFormat(int32_t TypesOffered, int32_t Choices, QWidget* parent = nullptr);
    // Fills the fields from the format.
    void SetFormat(const components::AudioFormatObject& format);
    // The format the fields describe (fields the user may not change keep
    // the values given to SetFormat).
    components::AudioFormatObject Format() const;

    QComboBox* comboType;
    QComboBox* comboSampleRate;
    QComboBox* comboChannels;
    QComboBox* comboSampleSize;
    QComboBox* comboBitRate;
    QLabel* lblDescription;

private:
    void updateFields();
    void setFieldEnabled(QComboBox* field, bool enabled);
    int32_t choices_;
    QFormLayout* fields_ = nullptr;
    components::AudioFormatObject format_;
};

// Shows the chooser modally over the owner; true when the user pressed OK,
// and the format then holds the choice (its Description filled in).
HVCARTBANK2_EXPORT bool ChooseAudioFormat(QWidget* owner, components::AudioFormatObject& format,
                                          int32_t TypesOffered, int32_t Choices);

} // namespace orvale
