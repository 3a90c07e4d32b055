#include "catalog/AtomicFile.h"

#include <fcntl.h>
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
    std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return Reason("cannot create a file in the folder");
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
    if (!error.empty())
        unlink(temporary.c_str());
    return error;
}

}  // namespace catalog
