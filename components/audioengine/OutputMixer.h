// One output device's mixer: every player voice on the device is added into
// the device's one stream.  Voices come and go through atomic slots; the
// callback only reads them.  A voice taken out of its slot is freed by the
// engine once the callback has finished two more blocks.  A voice that waits
// for another (a list's next item) is mixed after the rest of the block, so
// that it can start on the frame its leader marked.
#pragma once
#include "components/audioengine/AudioBackend.h"
#include <array>
#include <atomic>
#include <cstdint>

namespace orvale::components::audioengine {

class PlayerVoice;

class OutputMixer final : public OutputRenderer {
public:
    static constexpr int kMaxVoices = 64;
    static constexpr int32_t kMaxBlockFrames = 4096;

    explicit OutputMixer(int32_t channels) : channels_(channels) {}

    // False when every slot is taken.
    bool add(PlayerVoice* voice);
    void remove(PlayerVoice* voice);
    void render(float* out, int32_t frames) override;

    std::atomic<uint64_t> blocks{0};       // blocks rendered so far
    std::atomic<bool> rendering{false};
    std::atomic<int64_t> underruns{0};     // of every voice that played here

private:
    const int32_t channels_;
    uint64_t subBlocks_ = 0;   // serial of the sub-blocks mixed (audio thread only)
    std::array<std::atomic<PlayerVoice*>, kMaxVoices> slots_{};
};

} // namespace orvale::components::audioengine
