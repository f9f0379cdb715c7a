#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace squish::testing {

// A new empty folder under the system's temporary folder, removed with everything in it when the scope ends.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path File(const std::string& name) const { return path / name; }
    // The file's contents; empty when it does not exist.
    std::string Read(const std::string& name) const;
    std::vector<std::string> ReadLines(const std::string& name) const;
    void Write(const std::string& name, const std::string& contents) const;
    // Names of the entries in the folder, sorted.
    std::vector<std::string> List() const;

private:
    std::filesystem::path path;
};

}  // namespace squish::testing
