/*
 * Appends lines, replaces and reads whole files, and moves unusable ones out of the way. Both
 * writers send their bytes through WriteAll and end a failure in Fail, which logs it and gives the
 * false they return. Each copies errno before cleaning up, since close and unlink may overwrite
 * it.
 */
#include "engine/services/DataFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/scene/Log.h"

namespace engine {
namespace {

bool Fail(const std::filesystem::path& file, std::string_view what, int error) {
    Log::Error("could not " + std::string(what) + " " + file.string() + ": " + std::strerror(error));
    return false;
}

bool WriteAll(int descriptor, std::string_view bytes) {
    // One write may take fewer bytes than asked: if 4 of 10 are taken, the next turn sends the
    // remaining 6. A call interrupted by a signal before it wrote anything is simply repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool DataFile::AppendLine(const std::filesystem::path& file, std::string_view line) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return Fail(file, "open", errno);
    std::string bytes(line);
    // Joined beforehand so that line and newline go out in the same call.
    bytes += '\n';
    const bool written = WriteAll(descriptor, bytes);
    const int error = errno;
    ::close(descriptor);
    return written || Fail(file, "append to", error);
}

bool DataFile::WriteAtomically(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::path temporary = file;
    // The name is extended, not replaced, so the file stays in the same folder; rename cannot move
    // between file systems.
    temporary += ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) return Fail(temporary, "create", errno);
    // Flushed before the rename, so the real name is switched only to contents already handed to
    // the disk.
    const bool written = WriteAll(descriptor, contents) && ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    if (!written) {
        ::unlink(temporary.c_str());
        return Fail(temporary, "write", error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return Fail(file, "replace", renameError);
    }
    return true;
}

std::optional<std::string> DataFile::Read(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file is an ordinary answer and is not logged, unlike one that exists but won't
    // open.
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("could not read " + file.string());
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace engine

namespace engine {

std::filesystem::path DataFile::SetAside(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code error;
        // A rename would replace an existing file, so taken names are skipped: with corrupt-1 and
        // corrupt-2 present, n reaches 3.
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(file, aside, error);
        if (!error) return aside;
        Log::Error("could not move " + file.string() + " aside: " + error.message());
        return {};
    }
}

}  // namespace engine
