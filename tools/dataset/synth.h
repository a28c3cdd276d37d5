#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace YAML {
class Node;
}

// The building blocks of the generated sounds: oscillators, a seeded noise source, a
// state-variable filter and layered one-shot effects (the game's WAVs and the drum kits of
// the music are both made of those).

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterMode { None, Low, High, Band };

Wave readWave(const std::string& name);
FilterMode readFilterMode(const std::string& name);

// A periodic wave at phase 0..1 that advances by increment per sample; duty is the square's
// high fraction. Saw and square are band-limited.
float oscillator(Wave wave, double phase, double duty, double increment);

// White noise in -1..1 from a fixed seed, so that every run writes the same bytes.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next();

private:
    uint32_t state_;
};

// Zavalishin's trapezoidal state-variable filter: stable for any cutoff below Nyquist, so
// the cutoff may move every sample.
class StateVariableFilter {
public:
    float process(float input, FilterMode mode, double cutoff, double resonance, int rate);

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// A value that moves through evenly spaced breakpoints, geometrically between them (an
// exponential sweep, as pitch and cutoff are heard).
double sweep(const std::vector<double>& points, double progress);

// One voice of an effect. freq and cutoff are breakpoint lists over the layer's length.
struct EffectLayer {
    Wave wave = Wave::Sine;
    std::vector<double> freq{440.0};
    double duty = 0.5;
    std::vector<int> notes;  // semitone steps taken one after another (an arpeggio)
    double noteStep = 0.05;  // seconds per arpeggio note
    double start = 0.0;
    double length = -1.0;  // seconds; negative: to the end of the effect
    double attack = 0.002;
    double hold = 0.0;
    double curve = 1.0;  // the decay after the hold is (1 - u)^curve
    FilterMode filter = FilterMode::None;
    std::vector<double> cutoff{2000.0};
    double resonance = 0.7;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // semitones
    double gain = 1.0;
    uint32_t seed = 1;
};

struct Effect {
    double duration = 0.5;
    std::vector<EffectLayer> layers;
};

// Reads { duration, layers: [ ... ] }; a missing field keeps the default above.
Effect readEffect(const YAML::Node& node);
std::vector<float> renderEffect(const Effect& effect, int rate);

// Scales the samples so that the loudest one reaches peak.
void normalisePeak(std::vector<float>& samples, float peak);

// A field of a YAML map, or fallback when the map does not have it.
double numberOr(const YAML::Node& map, const char* key, double fallback);
// A number or a list of numbers, as a list.
std::vector<double> numbers(const YAML::Node& node);
