#pragma once

// What the progress system shows its state on.
class IProgressView {
public:
    virtual ~IProgressView() = default;
    // The fraction of the current level.
    virtual void SetProgress(float progress) = 0;
    virtual void SetLevel(int level) = 0;
};
