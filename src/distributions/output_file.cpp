#include "distributions/output_file.h"

#include "core/data_file.h"
#include "core/file_error.h"
#include "core/numeric.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// Closes the descriptor on every path out, an exception included.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    int close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

const QString kLinkReason = QStringLiteral("Это символическая ссылка");
} // namespace

OutputFile::OutputFile(const QString &fileNo)
    : path_(dataFilePath(kOutPrefix, fileNo)), encoder_("windows-1251") {
    if (!encoder_.isValid()) raiseRuntimeError("no Windows-1251 codec");
}

void OutputFile::appendRecord(const QString &text) {
    const QByteArray bytes = encoder_.encode(text + QStringLiteral("\r\n"));
    const QByteArray name = QFile::encodeName(path_);
    // Only the program's own regular file in its folder: never through a link (that could write
    // anywhere), and never into a pipe, a device or a folder (opening those may block or act).
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) throw FileError(path_, kLinkReason);
        if (!S_ISREG(st.st_mode)) throw FileError(path_, kNotRegularReason);
    } else if (errno != ENOENT) {
        throw FileError(path_, systemReason(errno));
    }
    // O_NOFOLLOW and the check below hold should anything have taken the file's place since.
    Descriptor fd(::open(name.constData(),
                         O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                         0666));
    if (fd.get() < 0) throw FileError(path_, errno == ELOOP ? kLinkReason : systemReason(errno));
    if (::fstat(fd.get(), &st) != 0) throw FileError(path_, systemReason(errno));
    if (!S_ISREG(st.st_mode)) throw FileError(path_, kNotRegularReason);
    // The file holds whole records only: a record that cannot be written in full (a full disk)
    // is cut off again, so that the next block does not continue a torn line.
    const off_t before = st.st_size;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            if (::ftruncate(fd.get(), before) != 0) {
                // Nothing more can be done: the message still names the first failure.
            }
            throw FileError(path_, systemReason(error));
        }
        done += n;
    }
    if (fd.close() != 0) throw FileError(path_, systemReason(errno));
}
