// The codec module's encoders: libsndfile (WAV, Ogg Vorbis), libmp3lame (MPEG layer 3, constant
// bit rate with an Info frame so that decoders drop the encoder's delay and
// padding), libtwolame (MPEG layer 2, when it is there).
#include "components/audio/AudioCodecs.h"
#include "components/audio/SampleQuantiser.h"
#include <QFile>
#include <lame/lame.h>
#include <sndfile.h>
#include <cerrno>
#include <cstdio>
#include <vector>
#ifdef ORVALE_HAVE_TWOLAME
#include <twolame.h>
#endif

namespace orvale::components {
namespace {

// Writes through libsndfile. open picks the sample type handed to the library, write converts to
// it, and finish closes the file and reports whether that worked. Without a finish the destructor
// closes the file, and a failure there goes unreported.
class SndfileSink : public AudioSink {
public:
    ~SndfileSink() override {
        if (file_) sf_close(file_);
    }
    bool open(const QString& path, int32_t rate, int32_t ch, int32_t format, double quality, bool dither,
              QString& error) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = ch;
        info.format = format;
        // Checked before sf_open, so a refused combination of rate, channels and format neither
        // creates nor truncates a file.
        if (!sf_format_check(&info)) {
            error = QStringLiteral("The format cannot be written");
            return false;
        }
        file_ = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        if (!file_) {
            // With no handle to ask, a null argument gives the error of the open that just failed.
            error = QString::fromUtf8(sf_strerror(nullptr));
            return false;
        }
        // The quality has to reach the Vorbis encoder before the first samples are written.
        if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS)
            sf_command(file_, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
        channels_ = ch;
        headerRewritten_ = (format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG;
        quantiser_.SetDither(dither);
        // The stored format decides the conversion. Float, double and Vorbis take the samples
        // unquantised, so the dither setting matters to the 16-bit path alone.
        switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_VORBIS: path_ = Path::Float; break;
        case SF_FORMAT_PCM_24: path_ = Path::Pcm24; break;
        case SF_FORMAT_PCM_32: path_ = Path::Pcm32; break;
        default: path_ = Path::Pcm16; break;   // 16 bits and the codecs that take 16-bit samples
        }
        return true;
    }
    bool write(const float* samples, int64_t frames) override {
        // Samples, not frames: 1000 stereo frames need room for 2000 values.
        const std::size_t count = std::size_t(frames) * std::size_t(channels_);
        switch (path_) {
        case Path::Float:
            // The writef calls return the number of frames written, so a short write counts as a
            // failure.
            return sf_writef_float(file_, samples, frames) == frames;
        case Path::Pcm24:
        case Path::Pcm32:
            wide_.resize(count);
            if (path_ == Path::Pcm24)
                SampleQuantiser::ToPcm24(samples, wide_.data(), count);
            else
                SampleQuantiser::ToPcm32(samples, wide_.data(), count);
            return sf_writef_int(file_, wide_.data(), frames) == frames;
        case Path::Pcm16:
            break;
        }
        narrow_.resize(count);
        // This conversion goes through the member that holds the dither setting; the 24-bit and
        // 32-bit ones above are static calls.
        quantiser_.ToPcm16(samples, narrow_.data(), count, channels_);
        return sf_writef_short(file_, narrow_.data(), frames) == frames;
    }
    // A WAV file's header is rewritten with the final sizes before the
    // close: sf_close rewrites it too but does not report a write that
    // failed, and a file whose header still gives the sizes of an empty file
    // is no WAV file a player reads.  errno is left at the failed write's.
    // (An Ogg stream has no header to rewrite.)
    bool finish() override {
        SNDFILE* file = file_;
        // Cleared first, so that the destructor does not close the handle a second time and a
        // repeated finish returns false.
        file_ = nullptr;
        if (!file) return false;
        // A value left by some earlier call must not pass for the reason of this header write's
        // failure.
        errno = 0;
        if (headerRewritten_) sf_command(file, SFC_UPDATE_HEADER_NOW, nullptr, 0);
        const bool headerWritten = sf_error(file) == SF_ERR_NO_ERROR;
        // Kept aside because sf_close can change errno.
        const int headerError = errno;
        const bool closed = sf_close(file) == 0;
        if (!headerWritten) {
            // EIO stands in when the library reports an error but errno was not set, so the caller
            // still finds a reason.
            errno = headerError != 0 ? headerError : EIO;
            return false;
        }
        return closed;
    }

private:
    enum class Path { Pcm16, Pcm24, Pcm32, Float };
    SNDFILE* file_ = nullptr;
    int32_t channels_ = 0;
    bool headerRewritten_ = false;   // a container whose header holds the sizes
    Path path_ = Path::Pcm16;
    SampleQuantiser quantiser_;
    std::vector<int16_t> narrow_;
    std::vector<int32_t> wide_;
};

// A plain stdio file with checked writes.
class EncodedFile {
public:
    ~EncodedFile() {
        if (file_) std::fclose(file_);
    }
    bool open(const QString& path) {
        file_ = std::fopen(QFile::encodeName(path).constData(), "wb");
        return file_ != nullptr;
    }
    bool write(const unsigned char* data, std::size_t size) {
        // Zero bytes succeed without touching the file: an encoder often returns none while it is
        // still collecting a frame.
        return size == 0 || (file_ && std::fwrite(data, 1, size, file_) == size);
    }
    // Overwrites the first bytes and does not insert, so the place must already have been written.
    // The position then goes back to the old end, even after a failed write, so that later writes
    // append again.
    bool writeAtStart(const unsigned char* data, std::size_t size) {
        // Flushing first brings out a failure of the writes still buffered before the position
        // moves.
        if (!file_ || std::fflush(file_) != 0) return false;
        const long end = std::ftell(file_);
        if (end < 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
        const bool ok = write(data, size);
        return std::fseek(file_, end, SEEK_SET) == 0 && ok;
    }
    bool close() {
        FILE* file = file_;
        file_ = nullptr;
        // fclose writes out what is still buffered, so a full disk may show only here; the result
        // has to count.
        return file && std::fclose(file) == 0;
    }

private:
    FILE* file_ = nullptr;
};

// Encodes to MP3 in memory and writes the bytes through file_. The order matters: open sets the
// parameters before the file is created, write may run many times, and finish flushes the encoder,
// fills in the Info frame and closes the file. The encoder itself is freed by the destructor,
// whether or not open succeeded.
class LameSink : public AudioSink {
public:
    ~LameSink() override {
        if (lame_) lame_close(lame_);
    }
    bool open(const QString& path, int32_t inputRate, int32_t ch, const EncoderSettingsObject& s,
              QString& error) {
        lame_ = lame_init();
        if (!lame_) return fail(error, QStringLiteral("The MP3 encoder could not be started"));
        lame_set_in_samplerate(lame_, inputRate);
        // Without a rate in the settings the input rate is kept; a different one makes LAME
        // resample.
        lame_set_out_samplerate(lame_, s.SampleRate > 0 ? s.SampleRate : inputRate);
        lame_set_num_channels(lame_, ch);
        lame_set_mode(lame_, ch == 1 ? MONO : JOINT_STEREO);
        lame_set_VBR(lame_, vbr_off);
        lame_set_brate(lame_, s.BitRate);
        // No ID3 tag may be put in front: finish writes the Info frame at offset 0 and would
        // overwrite it.
        lame_set_write_id3tag_automatic(lame_, 0);
        // Makes LAME begin its output with a placeholder frame, which finish replaces with the
        // real one.
        lame_set_bWriteVbrTag(lame_, 1);
        // The channel count and bit rate are tested before lame_init_params runs, and all of it
        // before the file is opened, so a refused format leaves an existing file alone.
        if (ch < 1 || ch > 2 || s.BitRate <= 0 || lame_init_params(lame_) < 0)
            return fail(error, QStringLiteral("The MP3 encoder does not take this format"));
        if (!file_.open(path)) return fail(error, QStringLiteral("The MP3 file could not be created"));
        channels_ = ch;
        return true;
    }
    bool write(const float* samples, int64_t frames) override {
        while (frames > 0) {
            // Blocks keep the count within an int and the buffer small: 100000 frames go as 65536
            // and then 34464.
            const int n = int(std::min<int64_t>(frames, 65536));
            // LAME's worst case is 1.25 bytes for each frame plus 7200: a full block gets 81920 +
            // 7200 = 89120 bytes.
            buffer_.resize(std::size_t(n) * 5 / 4 + 7200);
            // The interleaved call reads pairs of samples, so mono goes through the call with
            // separate channels, where LAME does not use the right one.
            const int got = channels_ == 2
                ? lame_encode_buffer_interleaved_ieee_float(lame_, samples, n, buffer_.data(), int(buffer_.size()))
                : lame_encode_buffer_ieee_float(lame_, samples, nullptr, n, buffer_.data(), int(buffer_.size()));
            // A negative result is an encoder error and must be caught before the cast to an
            // unsigned size.
            if (got < 0 || !file_.write(buffer_.data(), std::size_t(got))) return false;
            samples += std::size_t(n) * std::size_t(channels_);
            frames -= n;
        }
        return true;
    }
    bool finish() override {
        buffer_.resize(7200);
        // The last frames have to come out before the Info frame is fetched, since it holds the
        // totals of the finished stream.
        const int got = lame_encode_flush(lame_, buffer_.data(), int(buffer_.size()));
        bool ok = got >= 0 && file_.write(buffer_.data(), std::size_t(got));
        // The Info frame at the start tells decoders the exact length.
        std::vector<unsigned char> tag(4096);
        const std::size_t tagSize = lame_get_lametag_frame(lame_, tag.data(), tag.size());
        // When the buffer is too small LAME returns the size it needs and fills in nothing, so
        // such a result is not written. A missing frame is no failure.
        if (ok && tagSize > 0 && tagSize <= tag.size()) ok = file_.writeAtStart(tag.data(), tagSize);
        // close comes first in the expression, so the file is closed even when an earlier step
        // failed.
        return file_.close() && ok;
    }

private:
    static bool fail(QString& error, const QString& text) {
        error = text;
        return false;
    }
    lame_global_flags* lame_ = nullptr;
    EncodedFile file_;
    std::vector<unsigned char> buffer_;
    int channels_ = 0;
};

#ifdef ORVALE_HAVE_TWOLAME
// Encodes to MPEG layer 2 along the same course as LameSink, but with no frame to fill in at the
// start: finish only flushes and closes.
class TwolameSink : public AudioSink {
public:
    ~TwolameSink() override {
        // twolame_close takes the address of the pointer, frees the encoder and sets the pointer
        // to null.
        if (options_) twolame_close(&options_);
    }
    bool open(const QString& path, int32_t inputRate, int32_t ch, int32_t outputRate,
              int32_t bitRate, QString& error) {
        options_ = twolame_init();
        // Returning here leaks nothing: the destructor frees the encoder if there is one.
        if (!options_ || ch < 1 || ch > 2) return fail(error);
        twolame_set_num_channels(options_, ch);
        twolame_set_mode(options_, ch == 1 ? TWOLAME_MONO : TWOLAME_JOINT_STEREO);
        twolame_set_in_samplerate(options_, inputRate);
        twolame_set_out_samplerate(options_, outputRate > 0 ? outputRate : inputRate);
        twolame_set_bitrate(options_, bitRate);
        if (twolame_init_params(options_) != 0) return fail(error);
        if (!file_.open(path)) return fail(error);
        channels_ = ch;
        return true;
    }
    bool write(const float* samples, int64_t frames) override {
        while (frames > 0) {
            const int n = int(std::min<int64_t>(frames, 65536));
            // Two bytes for each frame plus 16384, so a full block of 65536 frames gets 147456
            // bytes.
            buffer_.resize(std::size_t(n) * 2 + 16384);
            // The mono call also takes two channel pointers, so it is given the same samples
            // twice.
            const int got = channels_ == 2
                ? twolame_encode_buffer_float32_interleaved(options_, samples, n, buffer_.data(), int(buffer_.size()))
                : twolame_encode_buffer_float32(options_, samples, samples, n, buffer_.data(), int(buffer_.size()));
            if (got < 0 || !file_.write(buffer_.data(), std::size_t(got))) return false;
            samples += std::size_t(n) * std::size_t(channels_);
            frames -= n;
        }
        return true;
    }
    bool finish() override {
        buffer_.resize(16384);
        // Brings out the samples that did not yet fill a frame; without it the end of the audio
        // would be lost.
        const int got = twolame_encode_flush(options_, buffer_.data(), int(buffer_.size()));
        const bool ok = got >= 0 && file_.write(buffer_.data(), std::size_t(got));
        return file_.close() && ok;
    }

private:
    static bool fail(QString& error) {
        error = QStringLiteral("The MP2 encoder does not take this format");
        return false;
    }
    twolame_options* options_ = nullptr;
    EncodedFile file_;
    std::vector<unsigned char> buffer_;
    int channels_ = 0;
};
#endif

} // namespace

namespace codecs {

// Returns an open sink that the caller owns, or null with the reason in error. On failure the
// half-opened sink is destroyed here, which releases what it held. The caller must call finish to
// learn whether the file is complete.
std::unique_ptr<AudioSink> CreateSndfileSink(const QString& nativePath, int32_t sampleRate,
                                             int32_t channels, int32_t sndfileFormat,
                                             double vorbisQuality, bool dither, QString& error) {
    auto sink = std::make_unique<SndfileSink>();
    if (!sink->open(nativePath, sampleRate, channels, sndfileFormat, vorbisQuality, dither, error)) return nullptr;
    return sink;
}

std::unique_ptr<AudioSink> CreateLameSink(const QString& nativePath, int32_t inputRate,
                                          int32_t channels, const EncoderSettingsObject& settings,
                                          QString& error) {
    auto sink = std::make_unique<LameSink>();
    if (!sink->open(nativePath, inputRate, channels, settings, error)) return nullptr;
    return sink;
}

// A build without TwoLAME still has this function, so callers need no condition of their own: it
// returns null with an error and creates no file.
std::unique_ptr<AudioSink> CreateTwolameSink(const QString& nativePath, int32_t inputRate,
                                             int32_t channels, int32_t outputRate,
                                             int32_t bitRate, QString& error) {
#ifdef ORVALE_HAVE_TWOLAME
    auto sink = std::make_unique<TwolameSink>();
    if (!sink->open(nativePath, inputRate, channels, outputRate, bitRate, error)) return nullptr;
    return sink;
#else
    error = QStringLiteral("MPEG layer 2 cannot be written here");
    return nullptr;
#endif
}

} // namespace codecs

} // namespace orvale::components
