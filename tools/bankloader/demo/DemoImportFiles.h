// Audio files to import, made from generated tones: a WAV file (with or
// without a cart chunk carrying a title and artist) and an MP3 file with
// title, artist and album tags.  The demo, the wizard's screenshots and its
// tests use them.
#pragma once
#include <QString>

namespace orvale::demo {

// A 16-bit stereo WAV file of a tone at 44100 Hz (or the rate given).
bool WriteToneWav(const QString& path, double seconds, double frequency, int rate = 44100, int channels = 2);
// Writes a cart chunk with the title and artist into an existing WAV file.
bool WriteCartTitles(const QString& path, const QString& title, const QString& artist);
// A 128 kbit/s MP3 file of a tone with the three tags (empty ones left out).
bool WriteToneMp3(const QString& path, double seconds, double frequency, const QString& title,
                  const QString& artist, const QString& album);

} // namespace orvale::demo
