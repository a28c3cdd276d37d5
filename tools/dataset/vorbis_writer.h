#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Encodes a stereo signal as Ogg Vorbis (variable bit rate at the given quality, -0.1..1).
// The serial number is fixed by the caller, so the same signal gives the same bytes.
void writeOggVorbis(const std::filesystem::path& path, const std::vector<float>& left,
                    const std::vector<float>& right, int rate, double quality, uint32_t serial);
