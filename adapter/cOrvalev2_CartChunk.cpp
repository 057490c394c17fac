// The cart chunk of the store's audio files: rewritten from the cart's
// information record, keeping the audio file's last-write time.
#include "adapter/cOrvalev2.h"
#include "Common/General/DebugLog.h"

#include "adapter/CartReference.h"
#include "adapter/StoreCartChunk.h"
#include "cartbank/cCartbank.h"
#include "cartbank/wav/WaveFile.h"
#include "components/helpers/FileHelper.h"
#include "platform/Paths.h"
#include "platform/UiService.h"

namespace orvale {

// Runs as a member initialiser, hence the bool result. The store calls back into this adapter
// through the captured pointer, which stays valid because the adapter owns the store and cannot be
// copied. Success is handed to the store as 0, failure as -1.
bool cOrvalev2::wireCartChunkWriter() {
    store_->SetCartChunkWriter([this](int32_t n) { return WriteCartChunkToCart(n) ? 0 : -1; });
    return true;
}

bool cOrvalev2::WriteCartChunkToCart(int32_t n) {
    cartChunkFault_.clear();
    const auto fail = [&](const QString& file, const QString& why) {
        // The fault reads as the native path, a colon and the reason, or as the reason alone when
        // no file is concerned.
        cartChunkFault_ = (file.isEmpty() ? QString() : platform::paths::ToNative(file) + QStringLiteral(": ")) + why;
        WriteDebugLog(QStringLiteral("The cart chunk of cart ") + QString::number(n) +
                          QStringLiteral(" was not written: ") + cartChunkFault_,
                      5);
        return false;
    };
    try {
        if (n == 0) return fail(QString(), QStringLiteral("no cart"));
        InfoWorkRecord w;
        if (store_->ReadInfoRecord(w, n) != 0) return fail(QString(), QStringLiteral("the cart's record cannot be read"));
        const QString audio = store_->CartAudioFileName(n, false);
        // A cart without audio has no chunk to keep up to date, so this counts as success and
        // leaves the fault empty.
        if (audio.isEmpty() || helpers::Files().FileLength(audio) <= 0) return true;

        CopyrightInfo copyright;
        const bool withCopyright = cartbank_ && cartbank_->StoreCopyrightInformationInCartChunk != 0;
        if (withCopyright && !ReadExtraInfoFile(n, copyright))
            return fail(store_->CartFileName(n, QLatin1StringView(".INF")),
                        QStringLiteral("the copyright information cannot be read"));

        tyWaveFormat format{};
        int32_t dataSize = 0;
        // The record holds times in seconds and the chunk holds sample positions, so the file's
        // own sample rate is needed: 1.5 s is 72000 at 48000 Hz.
        if (MultimediaAPI::ReadWaveFormat(audio, format, dataSize) != 0)
            return fail(audio, QStringLiteral("the audio format cannot be read"));
        const auto record = BuildStoreCartChunk(w, n, int32_t(format.nSamplesPerSec), withCopyright ? &copyright : nullptr);
        if (!record) return fail(audio, QStringLiteral("a timing point lies beyond what a cart chunk can hold"));

        helpers::FileTimes times;
        // Must be read before the write, which changes the time. If it cannot be read, the chunk
        // is still written and the file keeps its new time.
        const bool haveTimes = helpers::Files().GetFileTimes(audio, times);
        QString reason;
        // The empty tag text leaves any tag already in an existing chunk as it is.
        if (!WriteStoreCartChunk(audio, *record, QString(), &reason)) return fail(audio, reason);
        // The chunk is not a change of the audio: the file keeps its time.
        if (haveTimes) helpers::Files().SetLastWriteTime(audio, times.LastWriteTime);
        return true;
    } catch (...) {
        LogEscapedError("cOrvalev2.WriteCartChunkToCart");
        return fail(QString(), QStringLiteral("the chunk writer failed"));
    }
}

// True means that a run over many carts may go on, not that a chunk was written: carts without
// audio and read-only files also give true. An invalid reference, a failed write or an exception
// gives false.
bool cOrvalev2::UpdateHDItemCartChunk(const QString& HDRef) {
    try {
        if (!IsHDReferenceValid(HDRef)) return false;
        const int32_t n = ReferenceNumber(HDRef);
        const QString audio = store_->CartAudioFileName(n, false);
        if (helpers::Files().FileLength(audio) <= 0) return true;
        // Tested here although the writer refuses such files too: the writer's refusal would come
        // back as false and end a run, whereas here the user is told and the run continues.
        if (MultimediaAPI::wavfile::IsReadOnly(audio)) {
            platform::Ui().MsgBox(QStringLiteral("The Cart Chunk Information will not be updated in Cart ") + HDRef +
                                      QStringLiteral(" because the audio file is read only!"),
                                  platform::mb::Exclamation | platform::mb::OKOnly, QString::fromLatin1(MessageCaption));
            return true;
        }
        // A chunk that could not be written is reported as such, so that a
        // run of updates can stop.
        return WriteCartChunkToCart(n);
    } catch (...) {
        LogEscapedError("cOrvalev2.UpdateHDItemCartChunk");
        return false;
    }
}

} // namespace orvale
