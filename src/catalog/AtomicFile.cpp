#include "catalog/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

namespace catalog {
namespace {

std::string Reason(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

// Creates "PREFIX" plus six random letters, new, for writing. Opened with mode
// 0666 so that the kernel applies the umask, as for any new file the user saves.
int CreateTemporary(const std::string& prefix, std::string& path) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::mt19937 random(device());
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = prefix;
        for (int i = 0; i < 6; ++i)
            path += kLetters[pick(random)];
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Temporary files of a save are named ".NAME.orb-save-XXXXXX" beside NAME.
std::string TemporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + std::string(kTemporaryInfix);
}

// Removes the temporary files that saves of `target` killed midway left behind.
// A save in progress holds a lock on its file, so only abandoned ones go.
void RemoveStaleTemporaries(const std::filesystem::path& directory,
                            const std::filesystem::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr)
        return;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 6)
            continue;
        const std::string path = (directory / std::string(name)).string();
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
    closedir(listing);
}

// A rename is durable once the folder that holds the name is flushed too.
std::string FlushDirectory(const std::filesystem::path& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Reason("open the folder");
    std::string error;
    if (fsync(fd) != 0 && errno != EINVAL)  // some file systems can't flush folders
        error = Reason("flush the folder");
    close(fd);
    return error;
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return "no file name";
    namespace fs = std::filesystem;
    std::error_code ec;
    // Through a symbolic link, the file it points at is the one replaced.
    fs::path target = path;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    // A file that exists keeps its permissions; a new one gets the umask's.
    std::optional<mode_t> keptMode;
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return std::strerror(EISDIR);
        keptMode = old.st_mode & 07777;
    }
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleTemporaries(directory, target);
    std::string temporary;
    const int fd = CreateTemporary((directory / TemporaryPrefix(target)).string(), temporary);
    if (fd < 0)
        return Reason("cannot create a file in the folder");
    flock(fd, LOCK_EX);  // marks the file as in use for the stale-file sweep of other saves
    std::string error;
    for (size_t done = 0; done < bytes.size() && error.empty();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            error = Reason("write");
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (error.empty() && keptMode && fchmod(fd, *keptMode) != 0)
        error = Reason("permissions");
    if (error.empty() && fsync(fd) != 0)
        error = Reason("flush");
    if (close(fd) != 0 && error.empty())
        error = Reason("close");
    if (error.empty() && rename(temporary.c_str(), target.c_str()) != 0)
        error = Reason("rename");
    if (!error.empty()) {
        unlink(temporary.c_str());
        return error;
    }
    return FlushDirectory(directory);
}

}  // namespace catalog
