#pragma once

namespace Core {

// What a pooled object may do when it is reset, given back or handed out; the pool itself calls none of it.
class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void ResetDefault() = 0;
    virtual void OnFree() = 0;
    virtual void OnObtain() = 0;
};

}  // namespace Core
