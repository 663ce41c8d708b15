#pragma once
// TEventLoopPasses: runs a step once per pass of the event loop while
// started, for work done in slices between the user's input and the
// painting (a grid filled a slice at a time, idle-time warm-ups).
//
// A zero-interval QTimer does not give that once more than one of them runs:
// the loop fires every timer that was due as the pass began, a zero-interval
// one falls due again the moment it has fired, and two of them taking turns
// each slip past the guard that stops a timer firing twice in one pass, so
// that one pass runs many slices of each and the input waits for them all.
// A step posted to the next pass runs once per pass whatever else the loop
// serves: the loop leaves what is posted while it delivers posted events to
// its next pass.

#include <QObject>

#include <functional>

class TEventLoopPasses : public QObject
{
public:
    explicit TEventLoopPasses(std::function<void()> step, QObject *parent = nullptr);

    // The step runs from the next pass on, once in each, until Stop. Starting
    // while started changes nothing.
    void Start();
    // No more steps, also none already asked for the next pass.
    void Stop() { active_ = false; }
    bool Active() const { return active_; }

protected:
    bool event(QEvent *event) override;

private:
    void AskForNextPass();

    std::function<void()> step_;
    bool active_ = false;
    // A pass's event is on its way (a Stop and Start meanwhile reuse it).
    bool asked_ = false;
};
