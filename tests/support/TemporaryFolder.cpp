/*
 * Makes a uniquely named folder and gives tests short ways to read, write and list what is in it.
 */
#include "tests/support/TemporaryFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace squish::testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "squish-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("can't make a temporary folder");
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TemporaryFolder::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::vector<std::string> TemporaryFolder::ReadLines(const std::string& name) const {
    std::istringstream in(Read(name));
    std::vector<std::string> lines;
    // A final newline adds no empty line: "a\nb\n" gives two lines, as does "a\nb".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void TemporaryFolder::Write(const std::string& name, const std::string& contents) const {
    std::ofstream(File(name), std::ios::binary) << contents;
}

std::vector<std::string> TemporaryFolder::List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
    // The directory iterator promises no order, so sorting keeps comparisons in tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace squish::testing
