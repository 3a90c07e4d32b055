#include "catalog/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace catalog {
namespace {

std::string Reason(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

// The permissions a new file would get (0666 less the umask).
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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
    mode_t mode = NewFileMode();
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return std::strerror(EISDIR);
        mode = old.st_mode & 07777;
    }
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemoveStaleTemporaries(directory, target);
    std::string temporary = (directory / (TemporaryPrefix(target) + "XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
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
    if (error.empty() && fchmod(fd, mode) != 0)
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
