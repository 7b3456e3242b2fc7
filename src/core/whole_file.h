// A file written whole or not at all: the new content goes to a temporary file beside the target,
// every write counted, flushed to the disk, and only then renamed over the target. A full disk, a
// file-size limit or a missing folder leave an existing file byte for byte as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Throws FileError(path, reason) with the system's reason in words; the temporary file is gone
// then. A target that exists keeps its permissions.
void writeWholeFile(const QString &path, const QByteArray &bytes);
