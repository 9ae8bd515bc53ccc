/*
 * Write prepares the folder, fills and flushes a temporary file, closes it and renames it over the
 * target, in that order. The target is touched only by the rename, so a failure in any earlier
 * step leaves its old content. Failed steps go through Fail for the log line, and once the
 * temporary file is open they also remove it.
 */
#include "platform/device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/engine/Log.h"

namespace {

// Returns false so that a failing step can log and leave in one statement; the error comes as a
// value because later calls may change errno.
bool Fail(const std::filesystem::path& path, std::string_view step, int error) {
    Log::Error(
        "Could not write \"{}\" ({}: {}); check that the folder exists, is writable and "
        "the disk is not full",
        path.string(), step, std::strerror(error));
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may take only part of the bytes: if 4 of 10 are written, the loop goes on with
        // the other 6.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // Appended to the whole name, so "a.json" gives "a.json.tmp" beside it, in the folder the
    // rename stays within.
    temporary += ".tmp";
    return temporary;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, Access access) {
    std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return Fail(path, "creating its folder", error.value());
        }
    }
    std::filesystem::path temporary = TemporaryPath(path);
    const mode_t mode = access == Access::OwnerOnly ? 0600 : 0644;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return Fail(path, "opening the temporary file", errno);
    }
    // A temporary file left by an earlier write keeps its own mode: set it before any byte.
    if (access == Access::OwnerOnly && ::fchmod(fd, mode) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(path, "restricting the temporary file to its owner", error);
    }
    // The flush must come before the rename, or a crash could leave the final name on a file whose
    // bytes never reached the disk.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(path, "writing the temporary file", error);
    }
    // Closing can still report a write error, so it is checked before the old file is replaced.
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Fail(path, "closing the temporary file", error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Fail(path, "renaming the temporary file", error);
    }
    // The rename itself is durable only once the folder's entry is flushed.
    int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure from here on does not change the result, since the new content is already in place
    // under its final name.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}
