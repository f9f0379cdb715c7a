#pragma once

// A system that turns reported squishing into progress shown on a view of type TView.
template <typename TView>
class IProgressSystem {
public:
    virtual ~IProgressSystem() = default;
    // Despite the name, the time is in seconds, the unit of the configuration's maxTime.
    virtual void OnAction(float spendTimeInMilliseconds) = 0;
    virtual void Init(TView* progressView) = 0;
};
