// Windows Media audio (ASF containers) through FFmpeg's libavformat and
// libavcodec, decoded to float like the other compressed formats.  Built as a
// module of its own, loaded the first time such a file is opened: FFmpeg's
// libraries and the hundred they stand on would otherwise be loaded at the
// start of every program, Windows Media or not.
//
// ASF time stamps are whole milliseconds, too coarse to place a sample, so
// the length is counted by decoding the file once when it is opened, and a
// seek decodes forward from the position reached (from the start again for a
// seek backwards): every position is then exact, and the frames read from the
// start add up to the length given.
#include "components/audio/AudioBackends.h"
#include <QFile>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace orvale::components {
namespace {

QString avText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// A non-finite value (a damaged stream) is silence.
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }

class FfmpegSource : public AudioSource {
public:
    ~FfmpegSource() override { closeStream(); }

    bool open(const QString& path, QString& error) {
        path_ = QFile::encodeName(path);
        if (!openStream(error)) return false;
        sampleRate = codec_->sample_rate;
        channels = codec_->ch_layout.nb_channels;
        if (sampleRate < kMinSourceRate || sampleRate > kMaxSourceRate || channels < 1 ||
            channels > kMaxSourceChannels) {
            error = QStringLiteral("The file's format is not plausible");
            return false;
        }
        // The length: every frame the decoder gives, counted once.
        int64_t total = 0;
        while (fill()) {
            total += int64_t(pending_.size() / std::size_t(channels));
            pending_.clear();
            used_ = 0;
        }
        if (failed_) {
            error = failure_;
            return false;
        }
        frames = total;
        return rewind(error);
    }

    bool seek(int64_t frame) override {
        if (frame < 0 || frame > frames) return false;
        if (frame < position_) {
            QString error;
            if (!rewind(error)) return false;
        }
        while (position_ < frame) {
            if (used_ == pending_.size() && !fill()) return false;
            const std::size_t available = (pending_.size() - used_) / std::size_t(channels);
            const std::size_t skip = std::size_t(std::min<int64_t>(int64_t(available), frame - position_));
            used_ += skip * std::size_t(channels);
            position_ += int64_t(skip);
        }
        return true;
    }

    int64_t read(float* out, int64_t count) override {
        int64_t done = 0;
        // Never past the counted length, whatever a second decode gives.
        count = std::min(count, frames - position_);
        while (done < count) {
            if (used_ == pending_.size() && !fill()) break;
            const std::size_t available = (pending_.size() - used_) / std::size_t(channels);
            const std::size_t take = std::size_t(std::min<int64_t>(int64_t(available), count - done));
            const std::size_t n = take * std::size_t(channels);
            std::copy_n(pending_.begin() + std::ptrdiff_t(used_), n, out + std::size_t(done) * std::size_t(channels));
            used_ += n;
            done += int64_t(take);
        }
        position_ += done;
        return done;
    }

private:
    bool openStream(QString& error) {
        int rc = avformat_open_input(&format_, path_.constData(), nullptr, nullptr);
        if (rc < 0) return fail(error, rc);
        if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) return fail(error, rc);
        const AVCodec* decoder = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (stream_ < 0 || !decoder) {
            error = QStringLiteral("The file holds no audio stream that can be decoded");
            return false;
        }
        codec_ = avcodec_alloc_context3(decoder);
        if (!codec_) return fail(error, AVERROR(ENOMEM));
        if ((rc = avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar)) < 0)
            return fail(error, rc);
        if ((rc = avcodec_open2(codec_, decoder, nullptr)) < 0) return fail(error, rc);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!packet_ || !frame_) return fail(error, AVERROR(ENOMEM));
        return true;
    }

    void closeStream() {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
        stream_ = -1;
        draining_ = false;
        ended_ = false;
        failed_ = false;
        pending_.clear();
        used_ = 0;
        position_ = 0;
    }

    // Back to the first frame: the file is opened again, which gives the
    // decoder exactly the state it had for the count.
    bool rewind(QString& error) {
        closeStream();
        if (openStream(error)) return true;
        closeStream();
        return false;
    }

    bool fail(QString& error, int code) {
        error = QStringLiteral("The Windows Media file could not be read: ") + avText(code);
        return false;
    }

    // Decodes the next frame into `pending_`; false at the end or on an error
    // (`failed_` then set).
    bool fill() {
        pending_.clear();
        used_ = 0;
        if (!codec_ || ended_) return false;
        for (;;) {
            const int rc = avcodec_receive_frame(codec_, frame_);
            if (rc == 0) {
                const bool ok = convert();
                av_frame_unref(frame_);
                if (!ok) return stop(QStringLiteral("The Windows Media file gives samples of a kind not known here"));
                if (!pending_.empty()) return true;
                continue;
            }
            if (rc == AVERROR_EOF) {
                ended_ = true;
                return false;
            }
            if (rc != AVERROR(EAGAIN)) return stop(avText(rc));
            if (draining_) {
                ended_ = true;
                return false;
            }
            const int got = av_read_frame(format_, packet_);
            if (got == AVERROR_EOF) {
                draining_ = true;
                avcodec_send_packet(codec_, nullptr);
                continue;
            }
            if (got < 0) return stop(avText(got));
            if (packet_->stream_index == stream_) {
                const int sent = avcodec_send_packet(codec_, packet_);
                // A damaged packet is skipped, as players do; anything else ends the stream.
                if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
                    av_packet_unref(packet_);
                    return stop(avText(sent));
                }
            }
            av_packet_unref(packet_);
        }
    }

    bool stop(const QString& text) {
        failed_ = true;
        ended_ = true;
        failure_ = QStringLiteral("The Windows Media file could not be read: ") + text;
        return false;
    }

    // The decoded frame as interleaved float samples.
    bool convert() {
        if (frame_->ch_layout.nb_channels != channels || frame_->nb_samples <= 0) return frame_->nb_samples <= 0;
        const std::size_t n = std::size_t(frame_->nb_samples), ch = std::size_t(channels);
        pending_.resize(n * ch);
        const auto format = AVSampleFormat(frame_->format);
        const bool planar = av_sample_fmt_is_planar(format);
        auto put = [&](auto sample) {
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < ch; ++c)
                    pending_[i * ch + c] = finite(planar ? sample(frame_->extended_data[c], i)
                                                         : sample(frame_->extended_data[0], i * ch + c));
        };
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_FLT:
            put([](const uint8_t* p, std::size_t i) { return reinterpret_cast<const float*>(p)[i]; });
            return true;
        case AV_SAMPLE_FMT_DBL:
            put([](const uint8_t* p, std::size_t i) { return float(reinterpret_cast<const double*>(p)[i]); });
            return true;
        case AV_SAMPLE_FMT_S16:
            put([](const uint8_t* p, std::size_t i) { return float(reinterpret_cast<const int16_t*>(p)[i]) / 32768.0f; });
            return true;
        case AV_SAMPLE_FMT_S32:
            put([](const uint8_t* p, std::size_t i) {
                return float(double(reinterpret_cast<const int32_t*>(p)[i]) / 2147483648.0);
            });
            return true;
        case AV_SAMPLE_FMT_U8:
            put([](const uint8_t* p, std::size_t i) { return (float(p[i]) - 128.0f) / 128.0f; });
            return true;
        default:
            pending_.clear();
            return false;
        }
    }

    QByteArray path_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    bool draining_ = false;
    bool ended_ = false;
    bool failed_ = false;
    QString failure_;
    std::vector<float> pending_;   // the decoded frame not yet read
    std::size_t used_ = 0;         // samples of `pending_` already read
    int64_t position_ = 0;         // the next frame read gives
};

} // namespace

} // namespace orvale::components

// The reader module's one entry, found by name when the module is loaded
// (see FfmpegModule.cpp): a new source the caller owns, or null with `error`.
extern "C" __attribute__((visibility("default"))) orvale::components::AudioSource*
OrvaleOpenFfmpegSource(const QString& nativePath, QString& error) {
    // FFmpeg's own messages would go to stderr: the error text says enough.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    auto source = std::make_unique<orvale::components::FfmpegSource>();
    if (!source->open(nativePath, error)) return nullptr;
    return source.release();
}
