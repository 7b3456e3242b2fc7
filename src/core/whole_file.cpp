#include "core/whole_file.h"

#include "core/data_file.h"
#include "core/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The temporary file beside the target, removed again unless it was renamed over the target.
class TemporaryFile {
  public:
    explicit TemporaryFile(QByteArray pattern) : name_(std::move(pattern)) {
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (created_) ::unlink(name_.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return fd_; }
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }
    bool renameTo(const QByteArray &target) {
        if (::rename(name_.constData(), target.constData()) != 0) return false;
        created_ = false;
        return true;
    }

  private:
    QByteArray name_;
    int fd_ = -1;
    bool created_ = false;
};

bool writeAll(int fd, const QByteArray &bytes) {
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// What a new file gets: what the umask allows, as for any other program's file.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void writeWholeFile(const QString &path, const QByteArray &bytes) {
    const auto fail = [&](int error) { throw FileError(path, systemReason(error)); };
    const QFileInfo info(path);
    if (info.fileName().isEmpty()) fail(EISDIR);
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) throw FileError(path, kNotRegularReason);

    // A short temporary name, so that a target whose name is as long as the file system allows
    // can still be replaced.
    TemporaryFile temporary(
        QFile::encodeName(QDir(info.absolutePath()).filePath(QStringLiteral(".vornik5-XXXXXX"))));
    if (temporary.fd() < 0) fail(errno);
    if (::fchmod(temporary.fd(), exists ? existing.st_mode & 07777 : newFileMode()) != 0) fail(errno);
    if (!writeAll(temporary.fd(), bytes)) fail(errno);
    if (::fsync(temporary.fd()) != 0) fail(errno);
    if (!temporary.close()) fail(errno);
    if (!temporary.renameTo(target)) fail(errno);
}
