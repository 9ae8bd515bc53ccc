#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// Replaces a file's content all at once: the bytes go to "<path>.tmp" in the same folder, are
// flushed to the disk, and the temporary file is then renamed over `path`. A crash at any point
// leaves either the old content or the new one, never half a file (a stale "<path>.tmp" at
// most, which the next write replaces).
class AtomicFile {
public:
    // Who may read the written file: everybody (0644), or its owner alone (0600), for files
    // that may hold secrets.
    enum class Access { Everyone, OwnerOnly };

    // Writes `bytes` to `path`, creating missing parent folders; false (with a logged error
    // naming the path and the reason) when any step fails, in which case `path` is untouched.
    // The file ends with `access`'s mode whatever the mode of the file it replaces.
    static bool Write(const std::filesystem::path& path, std::string_view bytes,
                      Access access = Access::Everyone);
    // The temporary name Write uses for `path`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};
