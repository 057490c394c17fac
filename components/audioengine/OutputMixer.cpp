#include "components/audioengine/OutputMixer.h"
#include "components/audioengine/PlayerVoice.h"
#include <algorithm>

namespace orvale::components::audioengine {

bool OutputMixer::add(PlayerVoice* voice) {
    for (auto& slot : slots_) {
        PlayerVoice* empty = nullptr;
        if (slot.compare_exchange_strong(empty, voice)) return true;
    }
    return false;
}

void OutputMixer::remove(PlayerVoice* voice) {
    for (auto& slot : slots_) {
        PlayerVoice* expected = voice;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

// Voices that wait for a leader are mixed after the others, so that a
// leader playing in this sub-block has marked the frame they start on.  A
// leader may itself wait (a chain of linked starts): the waiting voices are
// taken in rounds, each round mixing those whose leader has marked its frame,
// until no more start; the rest are mixed last (they stay silent).
void OutputMixer::render(float* out, int32_t frames) {
    rendering.store(true, std::memory_order_seq_cst);
    std::fill(out, out + std::size_t(frames) * std::size_t(channels_), 0.0f);
    std::array<PlayerVoice*, kMaxVoices> waiting{};
    for (int32_t done = 0; done < frames;) {
        const int32_t n = std::min(frames - done, kMaxBlockFrames);
        float* part = out + std::size_t(done) * std::size_t(channels_);
        const uint64_t block = subBlocks_++;
        std::size_t waitingCount = 0;
        auto mixOne = [&](PlayerVoice* voice) {
            const int64_t before = voice->underruns.load(std::memory_order_relaxed);
            voice->mix(part, n, block);
            const int64_t after = voice->underruns.load(std::memory_order_relaxed);
            if (after != before) underruns.fetch_add(after - before, std::memory_order_relaxed);
        };
        for (auto& slot : slots_) {
            PlayerVoice* voice = slot.load(std::memory_order_acquire);
            if (!voice) continue;
            voice->begin();
            if (voice->waiting())
                waiting[waitingCount++] = voice;
            else
                mixOne(voice);
        }
        for (bool started = true; started && waitingCount > 0;) {
            started = false;
            for (std::size_t i = 0; i < waitingCount;) {
                if (waiting[i]->ready()) {
                    mixOne(waiting[i]);
                    waiting[i] = waiting[--waitingCount];
                    started = true;
                } else {
                    ++i;
                }
            }
        }
        for (std::size_t i = 0; i < waitingCount; ++i) mixOne(waiting[i]);
        done += n;
    }
    blocks.fetch_add(1, std::memory_order_release);
    rendering.store(false, std::memory_order_seq_cst);
}

} // namespace orvale::components::audioengine
