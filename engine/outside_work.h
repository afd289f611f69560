// Work the game waits for that happens outside the frame loop and takes real
// time: a web request on the network, a load or decode on a worker thread.
// Whoever starts such work holds a Token for as long as it runs. The headless
// loop, whose clock is virtual, reads this to keep its clock from running
// ahead of the outside world while the game waits on it (HeadlessPacer).
// Simulated services (the ad network, the sign-in stand-ins) are not outside
// work: they run on game time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Vandelorp::Engine {

class OutsideWork {
    struct State;

public:
    // Seconds on a monotonic clock (the machine's steady clock unless a test gives its own).
    using RealTimeSource = std::function<double()>;

    // One piece of work in flight; releasing it (or destroying it) ends it.
    // Move-only. Tokens may be released on any thread, also after the
    // registry that issued them is gone.
    class Token {
    public:
        Token() = default;
        ~Token() { Release(); }
        Token(Token&& other) noexcept : state(std::move(other.state)) {}
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

        void Release();
        bool IsHeld() const { return state != nullptr; }

    private:
        friend class OutsideWork;
        explicit Token(std::shared_ptr<State> s) : state(std::move(s)) {}
        std::shared_ptr<State> state;
    };

    OutsideWork();
    explicit OutsideWork(RealTimeSource now);

    // Replaces the time source (tests; before any work begins).
    void SetRealTimeSource(RealTimeSource now);
    double Now() const;

    // Work begins; any thread.
    Token Begin();

    int GetCount() const;
    bool IsBusy() const { return GetCount() > 0; }
    // Counts the times the registry went from idle to busy; with GetBusySince,
    // tells one stretch of work from the next.
    std::uint64_t GetBusyPeriod() const;
    // The time (Now) at which the current busy stretch began.
    double GetBusySince() const;

    // Blocks until no work is in flight or `seconds` have passed on the
    // machine's steady clock.
    void WaitUntilIdleFor(double seconds) const;

private:
    std::shared_ptr<State> state;
};

}  // namespace Vandelorp::Engine
