// The codec module's one entry, found by name when the module is loaded
// (AudioModules.cpp): the table of its parts.
#include "components/audio/AudioCodecs.h"

extern "C" __attribute__((visibility("default"))) const orvale::components::tyAudioCodecs* OrvaleAudioCodecs() {
    using namespace orvale::components::codecs;
    static const orvale::components::tyAudioCodecs table{
        &OpenSndfileSource, &OpenMpegSource, &CreateSndfileSink, &CreateLameSink,
        &CreateTwolameSink, &CreateResampler, &ReadTags,       &CopyTags,
    };
    return &table;
}
