#pragma once

// A panel that presents the privacy policy with its accept and decline choices.
class IPolicyView {
public:
    virtual ~IPolicyView() = default;
    virtual void ShowPolicyScreen() = 0;
    virtual void ClosePolicyScreen() = 0;
};
