/*
 * Reads a piece of music from YAML and renders it to a stereo mix. readTrack parses the text
 * patterns and drum lines into notes and hits on a grid of steps, and renders the drum kit to
 * samples in advance. Renderer then walks the sections in order, adding notes and hits into
 * buffers sized for the whole track, while instruments also feed a mono echo send. The echo is
 * mixed in after the last section, and the peak is scaled last, so that it covers the echo too.
 */
#include "track.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The loudest sample of the finished mix, a little below full scale.
constexpr float kMasterPeak = 0.89f;

// Note 69 is the 440 Hz A and 12 notes double the frequency, so 81 gives 880 and 60 about 261.6.
double midiFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// The 1 ms floors matter: adsr divides by release, and playNote by filterDecay. They also soften
// the starts and ends of notes. At least one unison voice is kept because the voices are averaged.
Instrument readInstrument(const YAML::Node& node)
{
    Instrument instrument;
    if (node["wave"])
        instrument.wave = readWave(node["wave"].as<std::string>());
    instrument.duty = numberOr(node, "duty", instrument.duty);
    instrument.unison = std::max(1, static_cast<int>(numberOr(node, "unison", 1)));
    instrument.detune = numberOr(node, "detune", instrument.detune);
    instrument.octave = static_cast<int>(numberOr(node, "octave", 0));
    instrument.attack = std::max(1e-3, numberOr(node, "attack", instrument.attack));
    instrument.decay = std::max(1e-3, numberOr(node, "decay", instrument.decay));
    instrument.sustain = numberOr(node, "sustain", instrument.sustain);
    instrument.release = std::max(1e-3, numberOr(node, "release", instrument.release));
    instrument.gate = numberOr(node, "gate", instrument.gate);
    instrument.cutoff = numberOr(node, "cutoff", instrument.cutoff);
    instrument.filterEnvelope = numberOr(node, "filter_envelope", instrument.filterEnvelope);
    instrument.filterDecay = std::max(1e-3, numberOr(node, "filter_decay", instrument.filterDecay));
    instrument.resonance = numberOr(node, "resonance", instrument.resonance);
    if (const YAML::Node vibrato = node["vibrato"]) {
        instrument.vibratoRate = vibrato[0].as<double>();
        instrument.vibratoDepth = vibrato[1].as<double>();
        // The delay in seconds is optional; with two values the vibrato starts with the note.
        instrument.vibratoDelay = vibrato.size() > 2 ? vibrato[2].as<double>() : 0.0;
    }
    instrument.gain = numberOr(node, "gain", instrument.gain);
    instrument.pan = numberOr(node, "pan", instrument.pan);
    instrument.echo = numberOr(node, "echo", instrument.echo);
    return instrument;
}

// Returns a reference into the table, so the table must outlive its use. The what text only names
// the kind of entry in the error.
template <class T>
const T& lookUp(const std::map<std::string, T>& table, const std::string& name,
                const char* what)
{
    const auto found = table.find(name);
    if (found == table.end())
        throw std::runtime_error(std::string("unknown ") + what + " \"" + name + "\"");
    return found->second;
}

// The level of an ADSR envelope held for gateTime, at t seconds after the note's start.
double adsr(const Instrument& instrument, double t, double gateTime)
{
    // The level while the note is held: up to 1 over attack, down to sustain over decay, then
    // flat.
    const auto held = [&](double at) {
        if (at < instrument.attack)
            return at / instrument.attack;
        const double intoDecay = at - instrument.attack;
        if (intoDecay < instrument.decay)
            return 1.0 - (1.0 - instrument.sustain) * intoDecay / instrument.decay;
        return instrument.sustain;
    };
    if (t < gateTime)
        return held(t);
    // The release starts from the level reached at the gate's end, which may still be in the
    // attack or decay. With attack 0.01, decay 0.1, sustain 0.5 and a gate of 0.06, it falls from
    // 0.75, so there is no jump.
    return held(gateTime) * std::max(0.0, 1.0 - (t - gateTime) / instrument.release);
}

// Renders one track once: render moves the mix out at its end. It holds the track by reference, so
// the track must outlive it.
class Renderer {
public:
    explicit Renderer(const Track& track)
        : track_(track),
          stepSeconds_(60.0 / (track.tempo * track.stepsPerBeat)),
          barSteps_(track.stepsPerBeat * track.beatsPerBar)
    {
        int steps = 0;
        for (const Section& section : track.sections)
            steps += section.bars * barSteps_;
        // The tail leaves room after the last bar for releases and echoes; sound beyond it is cut
        // off by the bounds checks in the mixing loops.
        const size_t frames = static_cast<size_t>((steps * stepSeconds_ + track.tail) * track.rate);
        mix_.left.assign(frames, 0.0f);
        mix_.right.assign(frames, 0.0f);
        echoSend_.assign(frames, 0.0f);
    }

    StereoMix render()
    {
        int sectionStart = 0;
        for (const Section& section : track_.sections) {
            const int sectionSteps = section.bars * barSteps_;
            for (const auto& [instrumentName, patternName] : section.patterns)
                playPattern(lookUp(track_.instruments, instrumentName, "instrument"),
                            lookUp(track_.patterns, patternName, "pattern"), sectionStart,
                            sectionSteps);
            // An empty groove name means a section without drums.
            if (!section.groove.empty())
                playGroove(lookUp(track_.grooves, section.groove, "groove"), sectionStart,
                           sectionSteps);
            sectionStart += sectionSteps;
        }
        // Must follow the last section, since it reads the complete send, and come before the peak
        // is measured.
        addEcho();
        float loudest = 0.0f;
        for (size_t i = 0; i < mix_.left.size(); ++i)
            loudest = std::max({loudest, std::fabs(mix_.left[i]), std::fabs(mix_.right[i])});
        if (loudest > 0.0f) {
            // One scale for both channels keeps the stereo balance. A silent mix skips this and
            // avoids a division by zero.
            const float scale = kMasterPeak / loudest;
            for (size_t i = 0; i < mix_.left.size(); ++i) {
                mix_.left[i] *= scale;
                mix_.right[i] *= scale;
            }
        }
        return std::move(mix_);
    }

private:
    // Takes a step counted from the start of the track and delays the odd ones. With steps of
    // 0.125 s and swing 0.2, step 3 starts at 0.375 + 0.025 = 0.4 s.
    double stepTime(int step) const
    {
        const double swing = (step % 2 == 1) ? track_.swing * stepSeconds_ : 0.0;
        return step * stepSeconds_ + swing;
    }

    void playPattern(const Instrument& instrument, const Pattern& pattern, int sectionStart,
                     int sectionSteps)
    {
        // Repeats the pattern until the section is full. A 12-step pattern in a 16-step section
        // plays once whole, then only its steps 0 to 3. A length of 0 would never end the loop;
        // parsePattern refuses it.
        for (int offset = 0; offset < sectionSteps; offset += pattern.length) {
            for (const PatternNote& note : pattern.notes) {
                const int step = offset + note.step;
                // Notes are stored in step order, so the rest of this repeat lies outside the
                // section too.
                if (step >= sectionSteps)
                    break;
                // A note that would ring into the next section is shortened to end with this one.
                const int length = std::min(note.length, sectionSteps - step);
                const double start = stepTime(sectionStart + step);
                // gate is the share of the written length for which the note is held; the release
                // comes on top of it.
                const double gateTime = length * stepSeconds_ * instrument.gate;
                for (int pitch : note.pitches)
                    playNote(instrument, midiFrequency(pitch + 12 * instrument.octave), start,
                             gateTime);
            }
        }
    }

    // Adds one pitch to the mix: detuned voices are averaged, low-pass filtered, shaped by the
    // envelope, then panned. Each pitch of a chord makes its own call and so gets its own filter
    // and phases.
    void playNote(const Instrument& instrument, double frequency, double start, double gateTime)
    {
        const int rate = track_.rate;
        const size_t first = static_cast<size_t>(start * rate);
        const size_t count = static_cast<size_t>((gateTime + instrument.release) * rate);
        // Constant-power panning: pan -1 to 1 becomes an angle from 0 to a quarter turn, so the
        // squares of the two gains keep the same sum. The centre gives each side about 0.707.
        const double left = std::cos((instrument.pan + 1.0) * kPi / 4.0) * instrument.gain;
        const double right = std::sin((instrument.pan + 1.0) * kPi / 4.0) * instrument.gain;
        std::vector<double> phases(static_cast<size_t>(instrument.unison));
        // Spread starting phases (0, 0.37, 0.74, 0.11 and so on) keep the voices from starting in
        // step and adding up to one sharp peak.
        for (size_t voice = 0; voice < phases.size(); ++voice)
            phases[voice] = std::fmod(0.37 * static_cast<double>(voice), 1.0);
        StateVariableFilter filter;
        for (size_t i = 0; i < count && first + i < mix_.left.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            double cents = 0.0;
            if (instrument.vibratoDepth != 0.0 && t > instrument.vibratoDelay)
                cents = instrument.vibratoDepth *
                        std::sin(2.0 * kPi * instrument.vibratoRate * (t - instrument.vibratoDelay));
            double sample = 0.0;
            for (size_t voice = 0; voice < phases.size(); ++voice) {
                // Spaces the voices evenly across detune cents, centred on the note: three voices
                // with detune 12 get -6, 0 and 6. One voice is handled apart, as it would divide
                // by zero.
                const double spread =
                    phases.size() == 1 ? 0.0
                                       : instrument.detune * (static_cast<double>(voice) /
                                                                  static_cast<double>(phases.size() - 1) -
                                                              0.5);
                const double increment =
                    frequency * std::pow(2.0, (cents + spread) / 1200.0) / rate;
                sample += oscillator(instrument.wave, phases[voice], instrument.duty, increment);
                phases[voice] = std::fmod(phases[voice] + increment, 1.0);
            }
            sample /= static_cast<double>(phases.size());
            // The envelope's share of the cutoff starts in full and falls to about 37% after
            // filterDecay seconds. The filter itself limits the result to its usable range.
            const double cutoff =
                instrument.cutoff + instrument.filterEnvelope * std::exp(-t / instrument.filterDecay);
            sample = filter.process(static_cast<float>(sample), FilterMode::Low, cutoff,
                                    instrument.resonance, rate);
            sample *= adsr(instrument, t, gateTime);
            mix_.left[first + i] += static_cast<float>(sample * left);
            mix_.right[first + i] += static_cast<float>(sample * right);
            // The send is taken before panning, so an instrument's echo does not follow its pan.
            echoSend_[first + i] += static_cast<float>(sample * instrument.gain * instrument.echo);
        }
    }

    // Mixes the kit samples made by readTrack, which already have the track's rate. Nothing goes
    // to echoSend_, so the drums stay dry.
    void playGroove(const Groove& groove, int sectionStart, int sectionSteps)
    {
        for (const auto& [pieceName, hits] : groove.hits) {
            const KitPiece& piece = lookUp(track_.kit, pieceName, "kit piece");
            const double left = std::cos((piece.pan + 1.0) * kPi / 4.0) * piece.gain;
            const double right = std::sin((piece.pan + 1.0) * kPi / 4.0) * piece.gain;
            // Repeats like a pattern, and readTrack likewise refuses a groove of length 0. A
            // sample that has started may ring on past the end of the section.
            for (int offset = 0; offset < sectionSteps; offset += groove.length) {
                for (const DrumHit& hit : hits) {
                    // Hits are in step order, as parseDrumLine adds them from left to right.
                    if (offset + hit.step >= sectionSteps)
                        break;
                    const size_t first =
                        static_cast<size_t>(stepTime(sectionStart + offset + hit.step) * track_.rate);
                    for (size_t i = 0; i < piece.sample.size() && first + i < mix_.left.size(); ++i) {
                        const double sample = piece.sample[i] * hit.velocity;
                        mix_.left[first + i] += static_cast<float>(sample * left);
                        mix_.right[first + i] += static_cast<float>(sample * right);
                    }
                }
            }
        }
    }

    // A feedback delay fed by the instruments' sends; the right side hears it a little later,
    // which spreads the repeats across the stereo field.
    void addEcho()
    {
        // With 0.75 beats at tempo 120 and a rate of 48000, the delay is 0.375 s or 18000 samples,
        // and the right side lags by another 6000.
        const size_t delay =
            static_cast<size_t>(track_.echoBeats * 60.0 / track_.tempo * track_.rate);
        const size_t spread = delay / 3;
        // Without a delay each repeat would read itself in the loop below.
        if (delay == 0)
            return;
        std::vector<float> repeats(echoSend_.size(), 0.0f);
        // Going forward matters, because repeats[i - delay] must already hold its final value.
        // With feedback 0.4 a sound returns at 1, 0.4, 0.16 and so on; the repeats die away only
        // with a feedback below 1.
        for (size_t i = delay; i < repeats.size(); ++i)
            repeats[i] = echoSend_[i - delay] + static_cast<float>(track_.echoFeedback) * repeats[i - delay];
        for (size_t i = 0; i < repeats.size(); ++i) {
            mix_.left[i] += repeats[i];
            if (i >= spread)
                mix_.right[i] += repeats[i - spread];
        }
    }

    const Track& track_;
    const double stepSeconds_;
    const int barSteps_;
    StereoMix mix_;
    std::vector<float> echoSend_;
};

}  // namespace

// A capital letter, an optional # or b, then the octave in digits. C4 gives 12 * 5 + 0 = 60 and
// Bb3 gives 48 + 11 - 1 = 58. The octave goes with the letter, so Cb4 is 59, just below C4.
int parseNoteName(const std::string& name)
{
    static const int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::runtime_error("bad note \"" + name + "\"");
    int semitone = kLetterSemitones[name[0] - 'A'];
    size_t position = 1;
    if (position < name.size() && (name[position] == '#' || name[position] == 'b')) {
        semitone += name[position] == '#' ? 1 : -1;
        ++position;
    }
    const std::string octave = name.substr(position);
    // Digits only, which also refuses negative octaves and a second accidental, as in C##4.
    if (octave.empty() || octave.find_first_not_of("0123456789") != std::string::npos)
        throw std::runtime_error("bad note \"" + name + "\"");
    return 12 * (std::stoi(octave) + 1) + semitone;
}

// Reads tokens parted by spaces: pitches joined by +, or - for a rest, with an optional :length in
// steps. "C4+E4:2 -:2 G4:4" gives a chord at step 0, a note at step 4 and a length of 8. A bar
// line takes no time; it checks the steps since the previous one.
Pattern parsePattern(const std::string& text, int barSteps)
{
    Pattern pattern;
    std::istringstream tokens(text);
    std::string token;
    int barStart = 0;
    while (tokens >> token) {
        if (token == "|") {
            if (pattern.length - barStart != barSteps)
                throw std::runtime_error("a bar ending at step " + std::to_string(pattern.length) +
                                         " holds " + std::to_string(pattern.length - barStart) +
                                         " steps instead of " + std::to_string(barSteps));
            barStart = pattern.length;
            continue;
        }
        PatternNote note;
        const size_t colon = token.find(':');
        // Without a colon, substr takes the whole token and the note keeps its default length.
        const std::string pitches = token.substr(0, colon);
        if (colon != std::string::npos)
            note.length = std::stoi(token.substr(colon + 1));
        if (note.length <= 0)
            throw std::runtime_error("bad length in \"" + token + "\"");
        // The note starts where the pattern ends so far; adding the length afterwards keeps the
        // notes in step order, which playPattern relies on.
        note.step = pattern.length;
        pattern.length += note.length;
        // A rest has already moved the length on and needs no note.
        if (pitches == "-")
            continue;
        std::istringstream chord(pitches);
        std::string name;
        while (std::getline(chord, name, '+'))
            note.pitches.push_back(parseNoteName(name));
        pattern.notes.push_back(note);
    }
    if (pattern.length == 0)
        throw std::runtime_error("an empty pattern");
    return pattern;
}

// One character is one step: x a full hit, o a half-strength one, a dot silence. "x..o" gives hits
// at steps 0 and 3 and a length of 4. The length is handed back separately because trailing dots
// leave no hit behind.
std::vector<DrumHit> parseDrumLine(const std::string& text, int& length)
{
    std::vector<DrumHit> hits;
    length = 0;
    for (char c : text) {
        if (c == '|' || c == ' ')
            continue;
        if (c == 'x' || c == 'o')
            hits.push_back({length, c == 'x' ? 1.0f : 0.5f});
        else if (c != '.')
            throw std::runtime_error(std::string("bad drum step '") + c + "'");
        ++length;
    }
    return hits;
}

// file, serial, rate and tempo are required, and reading one that is missing throws. The order
// matters: the kit is rendered at track.rate, and the patterns are checked against the bar length
// worked out from the beat settings.
Track readTrack(const YAML::Node& node)
{
    Track track;
    track.file = node["file"].as<std::string>();
    track.serial = node["serial"].as<uint32_t>();
    track.rate = node["rate"].as<int>();
    track.quality = numberOr(node, "quality", track.quality);
    track.tempo = node["tempo"].as<double>();
    track.stepsPerBeat = static_cast<int>(numberOr(node, "steps_per_beat", track.stepsPerBeat));
    track.beatsPerBar = static_cast<int>(numberOr(node, "beats_per_bar", track.beatsPerBar));
    track.swing = numberOr(node, "swing", track.swing);
    track.tail = numberOr(node, "tail", track.tail);
    if (const YAML::Node echo = node["echo"]) {
        track.echoBeats = numberOr(echo, "beats", track.echoBeats);
        track.echoFeedback = numberOr(echo, "feedback", track.echoFeedback);
    }
    const int barSteps = track.stepsPerBeat * track.beatsPerBar;

    for (const auto& entry : node["instruments"])
        track.instruments[entry.first.as<std::string>()] = readInstrument(entry.second);
    for (const auto& entry : node["kit"]) {
        KitPiece piece;
        piece.sample = renderEffect(readEffect(entry.second), track.rate);
        // With each piece brought to peak 1, the gain read below sets its loudness directly,
        // whatever its layers add up to.
        normalisePeak(piece.sample, 1.0f);
        piece.gain = numberOr(entry.second, "gain", piece.gain);
        piece.pan = numberOr(entry.second, "pan", piece.pan);
        track.kit[entry.first.as<std::string>()] = std::move(piece);
    }
    for (const auto& entry : node["patterns"]) {
        const std::string name = entry.first.as<std::string>();
        try {
            track.patterns[name] = parsePattern(entry.second.as<std::string>(), barSteps);
        } catch (const std::exception& e) {
            throw std::runtime_error("pattern " + name + ": " + e.what());
        }
    }
    for (const auto& entry : node["grooves"]) {
        const std::string name = entry.first.as<std::string>();
        Groove groove;
        for (const auto& line : entry.second) {
            int length = 0;
            const std::string piece = line.first.as<std::string>();
            groove.hits[piece] = parseDrumLine(line.second.as<std::string>(), length);
            // The lines of a groove repeat together over one shared length, so they must agree on
            // it.
            if (groove.length != 0 && length != groove.length)
                throw std::runtime_error("groove " + name + ": its lines differ in length");
            groove.length = length;
        }
        if (groove.length == 0)
            throw std::runtime_error("groove " + name + " is empty");
        track.grooves[name] = std::move(groove);
    }
    for (const auto& entry : node["sections"]) {
        Section section;
        // Apart from bars and drums, a key is an instrument's name and its value a pattern's name.
        // They are not looked up here, so an unknown name throws only when the track is rendered.
        for (const auto& field : entry) {
            const std::string key = field.first.as<std::string>();
            if (key == "bars")
                section.bars = field.second.as<int>();
            else if (key == "drums")
                section.groove = field.second.as<std::string>();
            else
                section.patterns[key] = field.second.as<std::string>();
        }
        track.sections.push_back(std::move(section));
    }
    return track;
}

StereoMix renderTrack(const Track& track)
{
    return Renderer(track).render();
}
