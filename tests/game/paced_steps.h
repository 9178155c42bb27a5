#pragma once
// Frames of a modal screen stepped by hand: each paced presentation, which sleeps before it shows
// the display screen, runs the test's next step instead of waiting; the step looks at the frame
// and gives the input of the next pass.
#include "game/program/command.h"
#include "game/program/events.h"
#include "game/program/main_window.h"
#include "platform/media/clock.h"
#include "platform/windows/message_loop.h"

#include <atomic>
#include <functional>
#include <vector>

// The clock while the screen runs. Past the last step the screen is cancelled, and that is
// counted as an overrun.
class PacedSteps final : public platform::ClockHook {
public:
    using Step = std::function<void()>;

    explicit PacedSteps(std::vector<Step> steps) : steps(std::move(steps)) { platform::SetClockHook(this); }
    ~PacedSteps() { platform::SetClockHook(nullptr); }

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override
    {
        now += ms;
        if (ms == 0) {
            return;
        }
        if (next < steps.size()) {
            steps[next++]();
            return;
        }
        // A screen that does not leave when cancelled is stopped by disabling input.
        if (++overrun > 3) {
            cEvents::Instance()->SetEnabled(false);
        }
        platform::PostMessage(cMainWindow::Instance()->GetHandle().Get(), platform::kWmCommand, CANCEL, 0);
    }

    size_t left() const { return steps.size() - next; }
    int overrun = 0;

private:
    std::vector<Step> steps;
    size_t next = 0;
    std::atomic<uint32_t> now{0};
};
