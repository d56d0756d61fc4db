#pragma once
// The length of an Ogg Vorbis file, from its headers and its last page, without decoding:
// the sample rate of the identification header and the granule position (samples played) of
// the last page. The web build ships its long music this way instead of as WAV.
#include <string>

namespace eng {

// False when the file is missing, is no Ogg Vorbis, or is cut short.
bool oggVorbisSeconds(const std::string& file, double& seconds);

} // namespace eng
