// The codec module's decoders: libsndfile for the containers it knows,
// libmpg123 for MPEG audio (AudioSources.cpp chooses between them by the
// file's content).  Every decoder gives float samples (full scale -1..1):
// integer sources are scaled exactly, float sources keep their resolution.
#include "components/audio/AudioCodecs.h"
#include <QFile>
#include <mpg123.h>
#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace orvale::components {
namespace {

// Takes 64-bit values so that the callers' int and long widen without loss; both limits are
// inclusive. Mpg123Source narrows its rate to 32 bits after this test has passed.
bool plausible(int64_t rate, int64_t channels) {
    return rate >= kMinSourceRate && rate <= kMaxSourceRate && channels >= 1 &&
           channels <= kMaxSourceChannels;
}

// Owns the libsndfile handle from open() on. seek() and read() need an open() that succeeded;
// after one that failed, a handle left in file_ is closed by the destructor.
class SndfileSource : public AudioSource {
public:
    ~SndfileSource() override {
        if (file_) sf_close(file_);
    }
    bool open(const QString& path, QString& error) {
        // libsndfile wants the format field zero when it opens a file for reading, hence the empty
        // braces.
        SF_INFO info{};
        file_ = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        if (!file_) {
            error = QString::fromUtf8(sf_strerror(nullptr));
            return false;
        }
        if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
            error = QStringLiteral("MPEG audio is read by the MPEG decoder");
            return false;
        }
        if (!plausible(info.samplerate, info.channels) || info.frames < 0) {
            error = QStringLiteral("The file's format is not plausible");
            return false;
        }
        // The sub-format tells float files from integer ones. read() filters non-finite values for
        // the float ones alone, as scaled integers are finite anyway.
        const int sub = info.format & SF_FORMAT_SUBMASK;
        floatSource_ = sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
        sampleRate = info.samplerate;
        channels = info.channels;
        frames = info.frames;
        return true;
    }
    bool seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) >= 0; }
    // Counts are frames, so `out` needs room for count * channels floats. An error comes back as
    // 0, the same as the end of the audio.
    int64_t read(float* out, int64_t count) override {
        const sf_count_t got = sf_readf_float(file_, out, count);
        if (got <= 0) return 0;
        // A damaged float file may hold values that are no numbers: silence.
        if (floatSource_)
            std::replace_if(out, out + got * channels, [](float v) { return !std::isfinite(v); }, 0.0f);
        return got;
    }

private:
    SNDFILE* file_ = nullptr;
    bool floatSource_ = false;
};

// The static flag makes this call to mpg123_init run once per process, even when several threads
// open their first file together.
void initialiseMpg123() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

class Mpg123Source : public AudioSource {
public:
    ~Mpg123Source() override {
        if (handle_) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }
    bool open(const QString& path, QString& error) {
        initialiseMpg123();
        int err = MPG123_OK;
        handle_ = mpg123_new(nullptr, &err);
        if (!handle_) {
            error = QString::fromUtf8(mpg123_plain_strerror(err));
            return false;
        }
        mpg123_param(handle_, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
        // Audio may start after some junk (the second MPEG test finds such files).
        mpg123_param(handle_, MPG123_RESYNC_LIMIT, long(kIdentifyHeadBytes), 0);
        // Float output at the stream's own rate and channel count.
        mpg123_format_none(handle_);
        // The format table was just emptied; float output is now allowed at each rate the library
        // lists, in mono and stereo, so that no stream needs resampling. The list belongs to the
        // library and is not freed.
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_open(handle_, QFile::encodeName(path).constData()) != MPG123_OK) return failed(error);
        long rate = 0;
        int ch = 0, encoding = 0;
        if (mpg123_getformat(handle_, &rate, &ch, &encoding) != MPG123_OK) return failed(error);
        if (encoding != MPG123_ENC_FLOAT_32) {
            error = QStringLiteral("The MPEG decoder gives no float samples");
            return false;
        }
        // The scan parses the whole stream, which makes mpg123_length exact where it could
        // otherwise be an estimate, so it must come before the length is taken.
        if (mpg123_scan(handle_) != MPG123_OK) return failed(error);
        const off_t length = mpg123_length(handle_);
        if (length < 0 || !plausible(rate, ch)) return failed(error);
        sampleRate = int32_t(rate);
        channels = ch;
        frames = length;
        return true;
    }
    bool seek(int64_t frame) override {
        return mpg123_seek(handle_, off_t(frame), SEEK_SET) >= 0;
    }
    int64_t read(float* out, int64_t count) override {
        // mpg123 counts bytes: 1000 stereo frames are 1000 * 2 * 4 = 8000 bytes.
        const size_t wanted = size_t(count) * size_t(channels) * sizeof(float);
        size_t total = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        while (total < wanted) {
            size_t done = 0;
            const int rc = mpg123_read(handle_, bytes + total, wanted - total, &done);
            // Added before the result code is tested, since a call that reports the end may still
            // hand over the last bytes.
            total += done;
            // A change of format in the middle is taken as the end of the audio.
            if (rc != MPG123_OK) break;
            // An OK that brings no bytes could otherwise repeat for ever.
            if (done == 0) break;
        }
        return int64_t(total / (size_t(channels) * sizeof(float)));
    }

private:
    bool failed(QString& error) {
        const char* text = mpg123_strerror(handle_);
        error = text ? QString::fromUtf8(text) : QStringLiteral("The MPEG stream could not be read");
        return false;
    }
    mpg123_handle* handle_ = nullptr;
};

} // namespace

namespace codecs {

// When open() fails the source is destroyed on return, which closes any handle it had got; `error`
// then holds the reason.
std::unique_ptr<AudioSource> OpenSndfileSource(const QString& nativePath, QString& error) {
    auto source = std::make_unique<SndfileSource>();
    if (source->open(nativePath, error)) return source;
    return nullptr;
}

std::unique_ptr<AudioSource> OpenMpegSource(const QString& nativePath, QString& error) {
    auto source = std::make_unique<Mpg123Source>();
    if (source->open(nativePath, error)) return source;
    return nullptr;
}

} // namespace codecs

} // namespace orvale::components
