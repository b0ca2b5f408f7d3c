// A streaming resampler for one channel of float samples, from any rate to any rate.
#pragma once

#include <span>
#include <vector>

struct soxr; // libsoxr's resampler, kept out of the callers' sight

namespace oktu::sound {

// Feed it the input block by block as it comes and take what is ready after each block; Flush
// at the end of the stream gives the rest. Over a whole stream the output holds
// input length × outputRate / inputRate samples (within one), the first output sample at the
// time of the first input sample: the filter's delay is taken out.
//
// libsoxr's very-high-quality recipe: linear phase, flat to 0.01 dB up to 91 % of the lower of
// the two Nyquist frequencies, and everything above the lower Nyquist frequency removed (for
// 15,625 Hz out, whatever lies above 7,812.5 Hz).
//
//     Resampler r(44100, 15625);
//     std::vector<float> out;
//     while (n = read(block)) { out.clear(); r.Process({block, n}, out); play(out); }
//     out.clear(); r.Flush(out); play(out);
//
// Samples are full scale at ±1.0; nothing is clipped (an input at full scale may overshoot a
// little). Not thread-safe: one stream, one thread at a time.
class Resampler {
  public:
    // Throws std::invalid_argument unless both rates are finite and above zero, and
    // std::runtime_error when libsoxr refuses the pair. Meant for audio rates: ratios far beyond
    // audio's (1 Hz to 1 MHz) make libsoxr very slow.
    Resampler(double inputRate, double outputRate);
    ~Resampler();
    Resampler(Resampler&& other) noexcept;
    Resampler& operator=(Resampler&& other) noexcept;
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Resamples input and appends to output what is ready. An empty input does nothing.
    void Process(std::span<const float> input, std::vector<float>& output);
    // Ends the stream and appends what the filter still holds. Further input needs Reset first.
    void Flush(std::vector<float>& output);
    // Forgets the stream: ready for a new one at the same rates (for example after a seek).
    void Reset();

    double InputRate() const { return inputRate_; }
    double OutputRate() const { return outputRate_; }

  private:
    soxr* soxr_ = nullptr;
    double inputRate_ = 0;
    double outputRate_ = 0;
};

} // namespace oktu::sound
