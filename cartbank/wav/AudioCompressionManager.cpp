/*
 * Works out complete wave format records for four codecs by plain arithmetic, without asking the
 * system. A request is first checked against the known tags, then each field is taken from the
 * destination or the source as the flags say, and the block size and byte rate are derived from
 * these. The record is written back into the caller's buffer, whose size never changes and so must
 * already suit the tag. No state is kept between calls.
 */
#include "cartbank/wav/AudioCompressionManager.h"
#include <algorithm>
#include <cstring>

namespace orvale::MultimediaAPI::acm {
namespace {

constexpr uint16_t kPcm = 1, kALaw = 6, kMuLaw = 7, kImaAdpcm = 0x11;

bool known(uint16_t tag) { return tag == kPcm || tag == kALaw || tag == kMuLaw || tag == kImaAdpcm; }

// The codec's block size for IMA ADPCM: 256 bytes per channel up to 11 kHz,
// doubling with each doubling of the rate.
uint16_t imaBlockAlign(uint32_t rate, uint16_t channels) {
    // The division drops the remainder: 8000 gives 0, raised to 1, and 44100 gives 4, so stereo at
    // 44100 gets 256 * 2 * 4 = 2048 bytes. The cap of 32768 also keeps the samples per block
    // within 16 bits, at most 65529 for mono.
    const uint32_t factor = std::max<uint32_t>(1, rate / 11025);
    return uint16_t(std::min<uint32_t>(256u * channels * factor, 0x8000));
}

} // namespace

int32_t FormatTagDetailsOf(uint16_t formatTag, FormatTagDetails& details) {
    // On an unknown tag the details are left untouched.
    if (!known(formatTag)) return kNotPossible;
    details.formatTag = formatTag;
    // PCM is a plain PCMWAVEFORMAT; the codecs carry the extra-size field,
    // IMA ADPCM two more bytes (samples per block).
    details.formatSize = formatTag == kPcm ? 16 : formatTag == kImaAdpcm ? 20 : 18;
    return kNoError;
}

int32_t FormatSuggest(const tyWaveFormat& source, QByteArray& destination, uint32_t flags) {
    if (destination.size() < 16) return kNotPossible;
    tyWaveFormat wanted;
    // A buffer shorter than the record fills only its leading fields; the others keep their
    // defaults.
    std::memcpy(&wanted, destination.constData(), std::min<size_t>(sizeof wanted, size_t(destination.size())));
    const uint16_t tag = (flags & kSuggestTag) ? wanted.wFormatTag : kPcm;
    const uint16_t channels = (flags & kSuggestChannels) ? wanted.nChannels : source.nChannels;
    const uint32_t rate = (flags & kSuggestSamplesPerSec) ? wanted.nSamplesPerSec : source.nSamplesPerSec;
    if (!known(tag) || channels == 0 || channels > 2 || rate == 0) return kNotPossible;

    FormatTagDetails details;
    FormatTagDetailsOf(tag, details);
    // The 16 bytes checked above are enough for PCM only. This test also guarantees room for the
    // write at offset 18 for IMA ADPCM.
    if (uint32_t(destination.size()) < details.formatSize) return kNotPossible;

    tyWaveFormat out;
    out.wFormatTag = tag;
    out.nChannels = channels;
    out.nSamplesPerSec = rate;
    uint16_t samplesPerBlock = 0;
    switch (tag) {
    case kPcm:
        // A wanted depth of 0 counts as not given and becomes 16 bits.
        out.wBitsPerSample = (flags & kSuggestBitsPerSample) && wanted.wBitsPerSample ? wanted.wBitsPerSample : 16;
        out.nBlockAlign = uint16_t(channels * (out.wBitsPerSample / 8));
        out.nAvgBytesPerSec = rate * out.nBlockAlign;
        break;
    case kALaw:
    case kMuLaw:
        out.wBitsPerSample = 8;
        out.nBlockAlign = channels;
        out.nAvgBytesPerSec = rate * channels;
        break;
    case kImaAdpcm:
        out.wBitsPerSample = 4;
        out.nBlockAlign = imaBlockAlign(rate, channels);
        out.cbSize = 2;
        // Each channel spends 4 header bytes per block, which carry one sample themselves, hence
        // the + 1; the rest holds 4 bits per sample. Mono at 22050 has 512-byte blocks: 508 * 8 /
        // 4 + 1 = 1017 samples.
        samplesPerBlock = uint16_t((out.nBlockAlign - 4 * channels) * 8 / (4 * channels) + 1);
        // The product is formed in 64 bits because a high rate times the block size can exceed 32.
        // For the same mono example, 22050 * 512 / 1017 gives 11100 bytes per second.
        out.nAvgBytesPerSec = uint32_t(uint64_t(rate) * out.nBlockAlign / samplesPerBlock);
        break;
    }
    // The request has been copied out by now, so the buffer can be cleared; bytes beyond the
    // record end up zero.
    destination.fill('\0');
    std::memcpy(destination.data(), &out, std::min<size_t>(details.formatSize, sizeof out));
    if (tag == kImaAdpcm) std::memcpy(destination.data() + 18, &samplesPerBlock, 2);
    return kNoError;
}

} // namespace orvale::MultimediaAPI::acm
