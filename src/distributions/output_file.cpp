#include "distributions/output_file.h"

#include "core/data_file.h"
#include "core/file_error.h"
#include "core/numeric.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
const QString kLinkReason = QStringLiteral("Это символическая ссылка");
} // namespace

OutputFile::OutputFile(const QString &fileNo)
    : path_(dataFilePath(kOutPrefix, fileNo)), encoder_("windows-1251") {
    if (!encoder_.isValid()) raiseRuntimeError("no Windows-1251 codec");
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::open() {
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
    fd_ = ::open(name.constData(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0) throw FileError(path_, errno == ELOOP ? kLinkReason : systemReason(errno));
    if (::fstat(fd_, &st) != 0) fail(errno);
    if (!S_ISREG(st.st_mode)) {
        ::close(std::exchange(fd_, -1));
        throw FileError(path_, kNotRegularReason);
    }
}

void OutputFile::fail(int error) {
    ::close(std::exchange(fd_, -1));
    throw FileError(path_, systemReason(error));
}

void OutputFile::appendRecord(const QString &text) {
    // Windows-1251 keeps ASCII as it is: the data records are taken byte for byte.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QByteArray bytes =
        ascii ? text.toLatin1() + "\r\n" : QByteArray(encoder_.encode(text + QStringLiteral("\r\n")));
    if (fd_ < 0) open();
    // The file holds whole records only: a record that cannot be written in full (a full disk)
    // is cut off again, so that the next block does not continue a torn line. Appended at the
    // end, the part written is the file's last `done` bytes.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            struct stat st {};
            if (done > 0 && (::fstat(fd_, &st) != 0 || ::ftruncate(fd_, st.st_size - off_t(done)) != 0)) {
                // Nothing more can be done: the message still names the first failure.
            }
            fail(error);
        }
        done += n;
    }
}

void OutputFile::close() {
    if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0) throw FileError(path_, systemReason(errno));
}
