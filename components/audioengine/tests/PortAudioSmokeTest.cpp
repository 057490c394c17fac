// PortAudio is loaded at run time; playing through it to a sound server is
// tested in SoundServerTest.cpp.
#include "components/devices/PortAudioLibrary.h"
#include <gtest/gtest.h>

namespace orvale::components {
namespace {

// PortAudio is opened at run time: the library the setup installs must be
// found by the name the loader asks for, with every entry point it uses.
TEST(PortAudioSmoke, TheLibraryIsFoundAtRunTime) { EXPECT_NE(PortAudio(), nullptr); }

} // namespace
} // namespace orvale::components
