#pragma once

#include <string>

#include "engine/scene/EnumName.h"
#include "engine/storage/Preferences.h"

// Values kept between launches, keyed by an enum member: the stored key is the member's name exactly, so a
// member of the same name in another enum shares the value. Bools are stored as the ints 1 and 0, and only
// a stored 1 reads as true. Nothing is kept here; every call goes to the current preference store.
template <engine::NamedEnum Key>
class GameDataRepository {
public:
    static void SaveInt(Key key, int val) { Store().SetInt(Name(key), val); }
    static void SaveFloat(Key key, float val) { Store().SetFloat(Name(key), val); }
    static void SaveString(Key key, const std::string& val) { Store().SetString(Name(key), val); }
    static void SaveBool(Key key, bool val) { SaveInt(key, val ? 1 : 0); }

    static int GetInt(Key key) { return Store().GetInt(Name(key), 0); }
    static float GetFloat(Key key) { return Store().GetFloat(Name(key), 0.0f); }
    static std::string GetString(Key key) { return Store().GetString(Name(key), {}); }
    static bool GetBool(Key key) { return GetInt(key) == 1; }
    static bool GetBool(Key key, bool def) { return Store().GetInt(Name(key), def ? 1 : 0) == 1; }

private:
    static engine::Preferences& Store() { return engine::Preferences::Current(); }
    static std::string Name(Key key) { return engine::EnumToString(key); }
};
