#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The few ways services write their files in the data dir, chosen so that a crash or a second writer never
// leaves a torn line or a half-written file. Failures are logged with the file's name and reported as false.
class DataFile {
public:
    // Appends the line and its newline with one write to a file opened for appending, so lines from several
    // writers never interleave and each is in the file once the call returns.
    static bool AppendLine(const std::filesystem::path& file, std::string_view line);
    // Writes a sibling temporary file, flushes it to disk and renames it over the file: readers see the old
    // contents or the new, never a mix.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view contents);
    // The whole file; nothing when it does not exist or cannot be read (the latter is logged).
    static std::optional<std::string> Read(const std::filesystem::path& file);
    // Moves a file that cannot be used to the first free "<file>.corrupt-N", so nothing in it is lost when a
    // fresh one is written; gives the new name, empty when the move failed (logged).
    static std::filesystem::path SetAside(const std::filesystem::path& file);
};

}  // namespace engine
