#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "synth.h"

namespace YAML {
class Node;
}

// A piece of music as written in assets/music/*.yaml: instruments, a drum kit, note
// patterns, drum grooves and the sections that put them together.

struct Instrument {
    Wave wave = Wave::Saw;
    double duty = 0.5;
    int unison = 1;
    double detune = 0.0;  // cents between the outermost unison voices
    int octave = 0;
    double attack = 0.01;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;
    double gate = 0.9;  // the fraction of a note's length that it is held
    double cutoff = 18000.0;
    double filterEnvelope = 0.0;  // Hz added to the cutoff at the note's start
    double filterDecay = 0.2;
    double resonance = 0.7;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // cents
    double vibratoDelay = 0.0;
    double gain = 0.2;
    double pan = 0.0;
    double echo = 0.0;  // send to the track's echo
};

struct PatternNote {
    int step = 0;
    int length = 1;
    std::vector<int> pitches;  // MIDI note numbers, several for a chord
};

struct Pattern {
    int length = 0;  // steps
    std::vector<PatternNote> notes;
};

struct KitPiece {
    std::vector<float> sample;
    double gain = 1.0;
    double pan = 0.0;
};

struct DrumHit {
    int step = 0;
    float velocity = 1.0f;
};

struct Groove {
    int length = 0;
    std::map<std::string, std::vector<DrumHit>> hits;  // per kit piece
};

struct Section {
    int bars = 1;
    std::string groove;                            // empty: no drums
    std::map<std::string, std::string> patterns;  // instrument -> pattern
};

struct Track {
    std::string file;
    uint32_t serial = 1;
    int rate = 44100;
    double quality = 0.4;
    double tempo = 120.0;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    double swing = 0.0;  // the fraction of a step by which off steps are late
    double tail = 2.0;   // seconds after the last bar for releases and echoes
    double echoBeats = 0.75;
    double echoFeedback = 0.3;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, KitPiece> kit;
    std::map<std::string, Pattern> patterns;
    std::map<std::string, Groove> grooves;
    std::vector<Section> sections;
};

Track readTrack(const YAML::Node& node);

// "C4" is MIDI 60; sharps as "F#3", flats as "Bb2".
int parseNoteName(const std::string& name);
// Whitespace-separated notes "pitch[:steps]"; a pitch is a note name, several joined by
// '+', or '-' for a rest. '|' marks a bar line, checked against barSteps.
Pattern parsePattern(const std::string& text, int barSteps);
// One character per step: 'x' a hit, 'o' a soft hit, '.' nothing; '|' and spaces ignored.
std::vector<DrumHit> parseDrumLine(const std::string& text, int& length);

struct StereoMix {
    std::vector<float> left;
    std::vector<float> right;
};

StereoMix renderTrack(const Track& track);
