// The audio-format chooser and format descriptions.
#include "cartbank/frmAudioFormat.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvale {
namespace {

using namespace components;

// Lets a user pick an audio format in a dialog and puts a format into one line of words.
// ChooseAudioFormat builds the dialog, loads the caller's format through SetFormat, runs it and
// reads the answer back through Format. The loaded format stays in format_; Format starts from
// that copy and overwrites the parts that the type and choices_ allow. A change in a list leads to
// updateFields, which greys the lists that do not apply and rewrites the description from Format,
// so the text shows what OK would return.
struct TypeEntry {
    int32_t type;
    const char* name;
};
constexpr TypeEntry kTypes[] = {
    {aftWave, "WAV"},           {aftMPEGLayer2, "MPEG Layer 2"}, {aftMPEGLayer3, "MPEG Layer 3"},
    {aftOggVorbis, "Ogg Vorbis"}, {aftWindowsMedia, "Windows Media"},
};
// The first entry doubles as the fallback of selectData: a rate missing here, such as 96000, is
// shown as 8000 Hz.
constexpr int32_t kSampleRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr int32_t kBitRates[] = {32, 48, 64, 96, 112, 128, 160, 192, 224, 256, 320};

QString channelsText(int32_t channels) {
    if (channels == 1)
        return QStringLiteral("Mono");
    if (channels == 2)
        return QStringLiteral("Stereo");
    return QString::number(channels) + QStringLiteral(" channels");
}

void selectData(QComboBox* combo, int32_t value) {
    // findData gives -1 for a value that is not listed, and setCurrentIndex(-1) would leave the
    // list with no selection and its data reading as 0. The first entry is taken instead.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

QString AudioFormatDescription(const AudioFormatObject& format) {
    QStringList parts;
    switch (format.Type) {
    case aftWave:
        // Tag 17 marks ADPCM and other tags are described as PCM. The sample size is left out for
        // tag 17, so mono ADPCM at 22050 Hz gives "IMA ADPCM WAV, 22050 Hz, Mono".
        parts << (format.FormatTag == 17 ? QStringLiteral("IMA ADPCM WAV") : QStringLiteral("PCM WAV"));
        break;
    case aftMPEGLayer2: parts << QStringLiteral("MPEG Layer 2"); break;
    case aftMPEGLayer3: parts << QStringLiteral("MPEG Layer 3"); break;
    case aftOggVorbis: parts << QStringLiteral("Ogg Vorbis"); break;
    case aftWindowsMedia: parts << QStringLiteral("Windows Media"); break;
    default: return QStringLiteral("(no format)");
    }
    if (format.Type != aftWave && format.BitRate > 0)
        parts << QString::number(format.BitRate) + QStringLiteral(" kbit/s");
    if (format.SampleRate > 0)
        parts << QString::number(format.SampleRate) + QStringLiteral(" Hz");
    if (format.Type == aftWave && format.FormatTag != 17 && format.BitsPerSample > 0)
        parts << QString::number(format.BitsPerSample) + QStringLiteral(" bit");
    if (format.Channels > 0)
        parts << channelsText(format.Channels);
    return parts.join(QStringLiteral(", "));
}

frmAudioFormat::frmAudioFormat(int32_t TypesOffered, int32_t Choices, QWidget* parent)
    : QDialog(parent), choices_(Choices) {
    setObjectName(QStringLiteral("frmAudioFormat"));
    setWindowTitle(QStringLiteral("Audio Format"));
    comboType = new QComboBox(this);
    for (const TypeEntry& entry : kTypes) {
        // TypesOffered is a set of bits, so several types can be offered at once. With no match
        // WAV is added below, which keeps comboType from being empty when Format reads it.
        if (TypesOffered & entry.type)
            comboType->addItem(QLatin1String(entry.name), entry.type);
    }
    if (comboType->count() == 0)
        comboType->addItem(QStringLiteral("WAV"), aftWave);
    comboSampleRate = new QComboBox(this);
    for (int32_t rate : kSampleRates)
        comboSampleRate->addItem(QString::number(rate) + QStringLiteral(" Hz"), rate);
    comboChannels = new QComboBox(this);
    comboChannels->addItem(QStringLiteral("Mono"), 1);
    comboChannels->addItem(QStringLiteral("Stereo"), 2);
    comboSampleSize = new QComboBox(this);
    comboSampleSize->addItem(QStringLiteral("8 bit PCM"), 8);
    comboSampleSize->addItem(QStringLiteral("16 bit PCM"), 16);
    comboSampleSize->addItem(QStringLiteral("24 bit PCM"), 24);
    // The minus sign sets this entry apart from the sample sizes: SetFormat maps tag 17 to -17,
    // and Format turns a negative value back into tag 17 with 4 bits per sample.
    comboSampleSize->addItem(QStringLiteral("IMA ADPCM"), -17);
    comboBitRate = new QComboBox(this);
    for (int32_t rate : kBitRates)
        comboBitRate->addItem(QString::number(rate) + QStringLiteral(" kbit/s"), rate);
    lblDescription = new QLabel(this);
    lblDescription->setFrameShape(QFrame::StyledPanel);

    fields_ = new QFormLayout;
    QFormLayout* form = fields_;
    form->addRow(QStringLiteral("Type:"), comboType);
    form->addRow(QStringLiteral("Sample rate:"), comboSampleRate);
    form->addRow(QStringLiteral("Channels:"), comboChannels);
    form->addRow(QStringLiteral("Sample size:"), comboSampleSize);
    form->addRow(QStringLiteral("Bit rate:"), comboBitRate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblDescription);
    layout->addWidget(buttons);

    // Connected after the lists are filled: adding the first item to an empty list changes its
    // index from -1 to 0, and updateFields would then run before the other lists, the label and
    // fields_ exist.
    for (QComboBox* combo : {comboType, comboSampleRate, comboChannels, comboSampleSize, comboBitRate})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { updateFields(); });
    SetFormat(format_);
}

void frmAudioFormat::SetFormat(const AudioFormatObject& format) {
    // Stored before the lists move, because a selection change runs updateFields, which reads
    // format_ through Format. The closing updateFields covers the case where no selection changes
    // and so no signal comes.
    format_ = format;
    selectData(comboType, format.Type);
    selectData(comboSampleRate, format.SampleRate);
    selectData(comboChannels, format.Channels);
    selectData(comboSampleSize, format.FormatTag == 17 ? -17 : format.BitsPerSample);
    selectData(comboBitRate, format.BitRate);
    updateFields();
}

AudioFormatObject frmAudioFormat::Format() const {
    AudioFormatObject format = format_;
    format.Type = comboType->currentData().toInt();
    if (choices_ & afcSampleRate)
        format.SampleRate = comboSampleRate->currentData().toInt();
    if (choices_ & afcChannels)
        format.Channels = comboChannels->currentData().toInt();
    if (format.Type == aftWave) {
        // Without this choice bit the loaded tag and sample size stay. The bit rate is left alone
        // for WAV, just as the tag and sample size are for the compressed types.
        if (choices_ & afcSampleSize) {
            const int32_t size = comboSampleSize->currentData().toInt();
            format.FormatTag = size < 0 ? 17 : 1;
            format.BitsPerSample = size < 0 ? 4 : size;
        }
    } else if (choices_ & afcBitRate) {
        format.BitRate = comboBitRate->currentData().toInt();
    }
    format.Description = AudioFormatDescription(format);
    return format;
}

void frmAudioFormat::updateFields() {
    const bool wave = comboType->currentData().toInt() == aftWave;
    setFieldEnabled(comboSampleRate, choices_ & afcSampleRate);
    setFieldEnabled(comboChannels, choices_ & afcChannels);
    setFieldEnabled(comboSampleSize, wave && (choices_ & afcSampleSize));
    setFieldEnabled(comboBitRate, !wave && (choices_ & afcBitRate));
    lblDescription->setText(AudioFormatDescription(Format()));
}

// A field and the label of its row grey together.
void frmAudioFormat::setFieldEnabled(QComboBox* field, bool enabled) {
    field->setEnabled(enabled);
    if (QWidget* label = fields_->labelForField(field))
        label->setEnabled(enabled);
}

bool ChooseAudioFormat(QWidget* owner, AudioFormatObject& format, int32_t TypesOffered, int32_t Choices) {
    frmAudioFormat chooser(TypesOffered, Choices, owner);
    chooser.SetFormat(format);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, so a cancelled dialog leaves the caller's format as it was.
    format = chooser.Format();
    return true;
}

} // namespace orvale
