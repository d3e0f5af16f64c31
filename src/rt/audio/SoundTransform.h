#pragma once

namespace rt {

// The runtime's SoundTransform: the volume (0 silent, 1 full) and the pan (-1
// left, 0 centre, 1 right) of a channel. A value: a channel's soundTransform
// gives a copy, and setting one copies it in.
class SoundTransform {
public:
    SoundTransform() = default;
    SoundTransform(double volume, double pan) : volume(volume), pan(pan) {}

    double volume = 1;
    double pan = 0;

    friend bool operator==(const SoundTransform&, const SoundTransform&) = default;
};

} // namespace rt
