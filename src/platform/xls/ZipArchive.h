#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The members of a zip file (stored or deflated), enough to read an .xlsx workbook's parts.
// Our own small reader rather than QuaZip: QuaZip exports its own copy of minizip's functions
// under minizip's names, and libxlsxwriter, in the same program, then calls QuaZip's copy and
// crashes when writing a workbook.
class ZipArchive {
public:
    // False when the file cannot be read or is not a zip file.
    bool Open(const QString& path);
    // False when the member is missing or damaged.
    bool Read(const QString& name, QByteArray* data) const;

private:
    struct Member {
        quint16 method = 0;
        quint32 packedSize = 0;
        quint32 size = 0;
        quint32 headerOffset = 0;
    };

    QByteArray m_bytes;
    QHash<QString, Member> m_members;
};
