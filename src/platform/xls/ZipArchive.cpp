/*
 * Reads members of a zip file held wholly in memory. Open loads the file, finds the
 * end-of-central-directory record and walks the central directory into a name-to-member table.
 * Read then uses a member's local header offset to find its data and returns it either as stored
 * or inflated.
 */
#include "platform/xls/ZipArchive.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qsizetype kEndSize = 22;

quint16 Word(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 Long(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The end record sits last, behind a comment of at most 64 KB.
qsizetype FindEnd(const QByteArray& bytes)
{
    const qsizetype last = bytes.size() - kEndSize;
    // Scans back from the last place a 22-byte record fits, never further than the longest comment
    // allows; a file under 22 bytes gives -1 at once.
    for (qsizetype at = last; at >= 0 && at >= last - 0xFFFF; --at) {
        if (Long(bytes, at) == kEndOfDirectory)
            return at;
    }
    return -1;
}

bool Inflate(const char* packed, quint32 packedSize, QByteArray* data)
{
    z_stream stream{};
    // Negative window bits make zlib read raw deflate data with no zlib header, as zip members
    // store it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed));
    stream.avail_in = packedSize;
    stream.next_out = reinterpret_cast<Bytef*>(data->data());
    stream.avail_out = uInt(data->size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // data was sized to the recorded size beforehand, so success needs the stream to end and to
    // fill it exactly.
    return result == Z_STREAM_END && stream.total_out == uLong(data->size());
}

} // namespace

bool ZipArchive::Open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_bytes = file.readAll();
    m_members.clear();
    const qsizetype end = FindEnd(m_bytes);
    if (end < 0)
        return false;
    // At offset 10 of the end record is the total entry count, and at 16 the directory's offset.
    // Each entry is 46 fixed bytes followed by its name, extra field and comment, whose lengths
    // sit at 28, 30 and 32.
    const int count = Word(m_bytes, end + 10);
    qsizetype at = Long(m_bytes, end + 16);
    for (int i = 0; i < count; ++i) {
        if (at + 46 > end || Long(m_bytes, at) != kDirectoryEntry)
            return false;
        Member member{Word(m_bytes, at + 10), Long(m_bytes, at + 20), Long(m_bytes, at + 24),
                      Long(m_bytes, at + 42)};
        const int nameSize = Word(m_bytes, at + 28);
        if (at + 46 + nameSize > end)
            return false;
        // A repeated name replaces the earlier entry.
        m_members.insert(QString::fromUtf8(m_bytes.mid(at + 46, nameSize)), member);
        at += 46 + nameSize + Word(m_bytes, at + 30) + Word(m_bytes, at + 32);
    }
    return true;
}

bool ZipArchive::Read(const QString& name, QByteArray* data) const
{
    const auto found = m_members.constFind(name);
    if (found == m_members.cend())
        return false;
    const Member& member = *found;
    const qsizetype header = member.headerOffset;
    if (header + 30 > m_bytes.size() || Long(m_bytes, header) != kLocalHeader)
        return false;
    // The name and extra lengths come from the local header itself, since they need not match the
    // central directory's.
    const qsizetype start = header + 30 + Word(m_bytes, header + 26) + Word(m_bytes, header + 28);
    if (start + qsizetype(member.packedSize) > m_bytes.size())
        return false;
    if (member.method == 0) {
        *data = m_bytes.mid(start, member.packedSize);
        return member.packedSize == member.size;
    }
    if (member.method != Z_DEFLATED)
        return false;
    data->resize(member.size);
    return Inflate(m_bytes.constData() + start, member.packedSize, data);
}
