/*
 * Renders short sounds from layered descriptions. readEffect turns a YAML map into an Effect, and
 * renderEffect adds its layers into one zeroed buffer. In a layer, each sample passes from the
 * oscillator or noise source through the optional filter, then the envelope and the gain. Phase,
 * noise and filter state last for one layer, so layers do not affect each other and the same
 * description gives the same noise.
 */
#include "synth.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A hold rate above any sample rate: a fresh noise value every sample.
constexpr double kWhiteNoise = 1.0e6;

// Smooths the jump of a saw or square at phase 0 over one sample, which keeps the partials
// above Nyquist from folding back as a metallic whine.
double polyBlep(double phase, double increment)
{
    // Just after the jump the correction runs from -1 up to 0, and just before it from 0 up to 1.
    // Subtracted from a saw, it brings both sides of the jump to 0.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A linear rise, a flat hold, then a fall that reaches 0 at the layer's end. With curve 2, halfway
// through the decay u is 0.5 and the level 0.25.
double envelope(const EffectLayer& layer, double t, double length)
{
    if (t < layer.attack)
        return t / layer.attack;
    const double decayStart = layer.attack + layer.hold;
    if (t < decayStart)
        return 1.0;
    const double decayLength = length - decayStart;
    // A hold that fills the layer leaves no decay, and the division below would be by zero or a
    // negative length.
    if (decayLength <= 0.0)
        return 0.0;
    const double u = std::min(1.0, (t - decayStart) / decayLength);
    return std::pow(1.0 - u, layer.curve);
}

void renderLayer(const EffectLayer& layer, double duration, int rate, std::vector<float>& out)
{
    const double length = layer.length < 0.0 ? duration - layer.start : layer.length;
    const size_t first = static_cast<size_t>(layer.start * rate);
    const size_t count = static_cast<size_t>(length * rate);
    NoiseSource noise(layer.seed);
    StateVariableFilter filter;
    double phase = 0.0;
    float heldNoise = 0.0f;
    // The second test cuts off a layer that runs past the end of the effect.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double progress = t / length;
        double semitones = 0.0;
        if (!layer.notes.empty()) {
            // The last note is held once the list runs out: with three notes of 0.05 s, t = 0.12
            // picks index 2, and so does any later time.
            const size_t index = std::min(layer.notes.size() - 1,
                                          static_cast<size_t>(t / layer.noteStep));
            semitones += layer.notes[index];
        }
        if (layer.vibratoDepth != 0.0)
            semitones += layer.vibratoDepth * std::sin(2.0 * kPi * layer.vibratoRate * t);
        const double frequency = sweep(layer.freq, progress) * std::pow(2.0, semitones / 12.0);
        const double increment = frequency / rate;
        const double previousPhase = phase;
        // The phase moves before it is used, so comparing it with previousPhase shows whether a
        // cycle has just ended.
        phase = std::fmod(phase + increment, 1.0);

        float sample;
        if (layer.wave == Wave::Noise) {
            // The frequency is a sample-and-hold rate: low values give a coarse crackle.
            if (phase < previousPhase || frequency >= rate)
                heldNoise = noise.next();
            sample = heldNoise;
        } else {
            sample = oscillator(layer.wave, phase, layer.duty, increment);
        }
        if (layer.filter != FilterMode::None)
            sample = filter.process(sample, layer.filter, sweep(layer.cutoff, progress),
                                    layer.resonance, rate);
        out[first + i] += static_cast<float>(sample * envelope(layer, t, length) * layer.gain);
    }
}

}  // namespace

Wave readWave(const std::string& name)
{
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    throw std::runtime_error("unknown wave \"" + name + "\"");
}

// There is no name for FilterMode::None; leaving the field out keeps the filter off.
FilterMode readFilterMode(const std::string& name)
{
    if (name == "low") return FilterMode::Low;
    if (name == "high") return FilterMode::High;
    if (name == "band") return FilterMode::Band;
    throw std::runtime_error("unknown filter \"" + name + "\"");
}

float oscillator(Wave wave, double phase, double duty, double increment)
{
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(2.0 * kPi * phase));
    case Wave::Square: {
        // Shifts the phase so that the falling edge at duty lands on 0, where polyBlep expects a
        // jump: with duty 0.25, phase 0.25 gives fmod(1.0, 1.0) = 0. That edge falls, hence the
        // opposite sign below.
        const double edge = std::fmod(phase + 1.0 - duty, 1.0);
        const double level = phase < duty ? 1.0 : -1.0;
        return static_cast<float>(level + polyBlep(phase, increment) - polyBlep(edge, increment));
    }
    case Wave::Saw:
        return static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, increment));
    case Wave::Triangle:
        // Climbs from -1 to 1 at phase 0.5 and back. It has no jump, so it needs no polyBlep.
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Noise:
        break;
    }
    return 0.0f;
}

// A 32-bit xorshift step. State 0 would stay 0 for good, which is why the constructor replaces a
// zero seed; the division maps the largest state to exactly 1.
float NoiseSource::next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

// Handles one sample and carries ic1_ and ic2_ to the next, so a signal needs its own filter
// object and must be fed in order.
float StateVariableFilter::process(float input, FilterMode mode, double cutoff,
                                   double resonance, int rate)
{
    // The tangent grows without bound at half the sample rate, so the cutoff stops at 0.45 of it:
    // 19845 Hz at a rate of 44100.
    const double g = std::tan(kPi * std::clamp(cutoff, 10.0, rate * 0.45) / rate);
    // k is the damping: a higher resonance makes it smaller and the peak at the cutoff sharper.
    // The floor limits k to 20.
    const double k = 1.0 / std::max(resonance, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode) {
    case FilterMode::Low:
        return static_cast<float>(v2);
    case FilterMode::Band:
        return static_cast<float>(v1);
    case FilterMode::High:
        return static_cast<float>(input - k * v1 - v2);
    case FilterMode::None:
        break;
    }
    return input;
}

// Needs positive points, because it works on their ratio. For {400, 100} at progress 0.5 it gives
// 400 * 0.25^0.5 = 200, not the linear 250.
double sweep(const std::vector<double>& points, double progress)
{
    if (points.size() == 1)
        return points.front();
    const double position = std::clamp(progress, 0.0, 1.0) * static_cast<double>(points.size() - 1);
    // Progress 1 would index the last point, which has no successor; the limit keeps it in the
    // last segment with a fraction of 1.
    const size_t index = std::min(points.size() - 2, static_cast<size_t>(position));
    const double from = points[index];
    const double to = points[index + 1];
    return from * std::pow(to / from, position - static_cast<double>(index));
}

// Only a missing key gives the fallback; a value that is present but not a number throws.
double numberOr(const YAML::Node& map, const char* key, double fallback)
{
    const YAML::Node value = map[key];
    return value ? value.as<double>() : fallback;
}

std::vector<double> numbers(const YAML::Node& node)
{
    std::vector<double> values;
    if (node.IsSequence()) {
        for (const auto& value : node)
            values.push_back(value.as<double>());
    } else {
        values.push_back(node.as<double>());
    }
    // sweep divides by these values and raises their ratio to a power, so zero and negative ones
    // are refused here.
    for (double value : values)
        if (value <= 0.0)
            throw std::runtime_error("frequencies and cutoffs must be positive");
    return values;
}

Effect readEffect(const YAML::Node& node)
{
    Effect effect;
    effect.duration = numberOr(node, "duration", effect.duration);
    for (const auto& entry : node["layers"]) {
        EffectLayer layer;
        if (entry["wave"])
            layer.wave = readWave(entry["wave"].as<std::string>());
        if (entry["freq"])
            layer.freq = numbers(entry["freq"]);
        else if (layer.wave == Wave::Noise)
            layer.freq = {kWhiteNoise};
        layer.duty = numberOr(entry, "duty", layer.duty);
        if (entry["notes"])
            layer.notes = entry["notes"].as<std::vector<int>>();
        layer.noteStep = numberOr(entry, "note_step", layer.noteStep);
        layer.start = numberOr(entry, "start", layer.start);
        layer.length = numberOr(entry, "length", layer.length);
        // The floor keeps a short ramp even for attack 0, so a layer does not start with a click.
        layer.attack = std::max(1e-4, numberOr(entry, "attack", layer.attack));
        layer.hold = numberOr(entry, "hold", layer.hold);
        layer.curve = numberOr(entry, "curve", layer.curve);
        if (entry["filter"])
            layer.filter = readFilterMode(entry["filter"].as<std::string>());
        if (entry["cutoff"])
            layer.cutoff = numbers(entry["cutoff"]);
        layer.resonance = numberOr(entry, "resonance", layer.resonance);
        // A list of rate in Hz, then depth in semitones.
        if (const YAML::Node vibrato = entry["vibrato"]) {
            layer.vibratoRate = vibrato[0].as<double>();
            layer.vibratoDepth = vibrato[1].as<double>();
        }
        layer.gain = numberOr(entry, "gain", layer.gain);
        layer.seed = static_cast<uint32_t>(numberOr(entry, "seed", layer.seed));
        effect.layers.push_back(layer);
    }
    if (effect.layers.empty())
        throw std::runtime_error("an effect needs at least one layer");
    return effect;
}

std::vector<float> renderEffect(const Effect& effect, int rate)
{
    std::vector<float> samples(static_cast<size_t>(effect.duration * rate), 0.0f);
    for (const EffectLayer& layer : effect.layers)
        renderLayer(layer, effect.duration, rate, samples);
    return samples;
}

void normalisePeak(std::vector<float>& samples, float peak)
{
    float loudest = 0.0f;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    // A silent buffer has no peak to scale from and stays as it is.
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& sample : samples)
        sample *= scale;
}
