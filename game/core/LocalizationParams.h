#pragma once

#include <string>

// A key of the localization table giving the slime's display name (and its name in analytics). A slime the user
// made carries its number too, which tells it from the others of the same name ("My Slime 2").
struct LocalizationParams {
    std::string key;
    int number = 0;
};
