#pragma once

namespace Core {

// Settings that are saved and loaded by parameter.
template <typename T, typename T2>
class Settings {
public:
    virtual ~Settings() = default;
    virtual void SaveParameter(T param, T2 value) = 0;
    virtual T2 LoadParameter(T param) = 0;
};

}  // namespace Core
