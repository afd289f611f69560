// The game's one shared source of randomness; the board's rules take it as a
// parameter so tests, benchmarks and tools can seed it.
#pragma once

#include <cstdint>
#include <random>

namespace Vandelorp::Utils {

class RandomSource {
public:
    RandomSource() : engine(std::random_device{}()) {}
    explicit RandomSource(std::uint64_t seed) : engine(seed) {}

    void Seed(std::uint64_t seed) { engine.seed(seed); }

    // Uniform integer in [a, b); a when the range is empty.
    int Range(int a, int b) {
        if (b <= a + 1) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(engine);
    }
    // Uniform real in [a, b).
    float RangeFloat(float a, float b) { return std::uniform_real_distribution<float>(a, b)(engine); }
    // A percentage roll: a uniform real in [1, 100] rounded to the nearest integer.
    int Percent() {
        const double v = std::uniform_real_distribution<double>(1.0, std::nextafter(100.0, 101.0))(engine);
        return static_cast<int>(v + 0.5);
    }

    // The process-wide source, seeded once at start (--seed N) or from the device.
    static RandomSource& Shared() {
        static RandomSource shared;
        return shared;
    }

private:
    std::mt19937_64 engine;
};

}  // namespace Vandelorp::Utils
