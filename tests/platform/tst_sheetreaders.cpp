/*
 * Exercises SheetReader::Open and ReadSheet on CSV, tab-separated text, .xlsx and .xls files
 * written into a temporary directory, and XlsxReader's date-format and serial-date helpers on
 * their own. The .xlsx files come from libxlsxwriter. The .xls file is assembled byte by byte:
 * Biff8Workbook builds the workbook stream from little-endian records, and CompoundFile wraps it
 * in a container holding that one stream. Each reading test opens a path, checks Sheets(), then
 * calls ReadSheet with a sheet index and compares the titles and rows it fills, with any failure
 * reported through the error string.
 */
#include "platform/xls/CsvReader.h"
#include "platform/xls/SheetReader.h"
#include "platform/xls/XlsxReader.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Writes the low 16 bits of value little-endian, so values outside 0 to 65535 wrap through the
// quint16 cast.
QByteArray Le16(int value)
{
    QByteArray bytes(2, 0);
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, 0);
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// Frames a body as one record: a 16-bit type, a 16-bit body length, then the body itself, so
// Record(0x000A, {}) yields the four bytes 0A 00 00 00.
QByteArray Record(int type, const QByteArray& body)
{
    return Le16(type) + Le16(int(body.size())) + body;
}

// Copies the UTF-16 code units as raw bytes in host order, two bytes per unit, with no length
// prefix or terminator; callers add their own length fields.
QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Only the second field varies: the workbook stream's global part opens with Bof(0x0005) and the
// sheet part with Bof(0x0010).
QByteArray Bof(int kind)
{
    return Record(0x0809, Le16(0x0600) + Le16(kind) + Le16(0x0DBB) + Le16(0x07CC) + Le32(0)
                              + Le32(6));
}

// Only the second 16-bit field varies, so Xf(0) and Xf(14) differ just in the number format they
// carry; the date cell below names index 1, the second of these records, which carries 14.
QByteArray Xf(int format)
{
    return Record(0x00E0, Le16(0) + Le16(format) + QByteArray(16, 0));
}

// Row, column and xf index come first, all 16-bit, then a value that depends on the type: a 32-bit
// string index for 0x00FD cells and an 8-byte double for 0x0203 cells in this workbook.
QByteArray Cell(int type, int row, int column, int xf, const QByteArray& value)
{
    return Record(type, Le16(row) + Le16(column) + Le16(xf) + value);
}

// A BIFF8 workbook stream: one sheet 设备 with titles 编号, 日期, 数量; a row SB001, a date
// (built-in format 14), 2.5; a row with only 数量 = 7.
QByteArray Biff8Workbook()
{
    const QStringList strings{u"编号"_s, u"日期"_s, u"数量"_s, u"SB001"_s};
    // Both counts equal the four strings; the titles point at indexes 0 to 2 and SB001 at index 3,
    // in list order.
    QByteArray sst = Le32(4) + Le32(4);
    // Each string is a 16-bit character count, a byte of 1, then its UTF-16 units.
    for (const QString& text : strings)
        sst += Le16(int(text.size())) + QByteArray(1, 1) + Utf16(text);
    // The global part in the order it is laid out: its opening record, two settings records, and
    // the two Xf records that cell xf indexes count into.
    const QByteArray head = Bof(0x0005) + Record(0x0042, Le16(0x04B0))
                            + Record(0x0022, Le16(0)) + Xf(0) + Xf(14);
    const QByteArray tail = Record(0x00FC, sst) + Record(0x000A, {});
    // The name is one byte of character count (2 for 设备), a byte of 1, then UTF-16, so sheetName
    // is 6 bytes.
    const QByteArray sheetName = QByteArray(1, 2) + QByteArray(1, 1) + Utf16(u"设备"_s);
    // The record header (4 bytes), a 4-byte offset, 2 more bytes and the name come to 16 bytes
    // here; the size must be known before the record is built because the offset it holds points
    // past it.
    const int boundSheetSize = 4 + 4 + 2 + sheetName.size();
    // The sheet starts where head, the bound-sheet record and tail end when concatenated in that
    // order, which is the order the return statement uses; reordering either one breaks this
    // offset.
    const quint32 sheetStart = quint32(head.size() + boundSheetSize + tail.size());
    QByteArray sheet = Bof(0x0010)
                       + Record(0x0200, Le32(0) + Le32(3) + Le16(0) + Le16(3) + Le16(0));
    // Title cells use xf 0 and string indexes equal to their columns.
    for (int c = 0; c < 3; ++c)
        sheet += Cell(0x00FD, 0, c, 0, Le32(c));
    const auto number = [](double value) {
        QByteArray bytes(8, 0);
        qToLittleEndian<double>(value, bytes.data());
        return bytes;
    };
    // Row 1 holds SB001 by string index, 45366 with xf 1 (read back as 2024-03-15, 366 days after
    // serial 45000's 2023-03-15) and 2.5; row 2 has only column 2, so the reader must fill columns
    // 0 and 1 with nulls.
    sheet += Cell(0x00FD, 1, 0, 0, Le32(3)) + Cell(0x0203, 1, 1, 1, number(45366))
             + Cell(0x0203, 1, 2, 0, number(2.5)) + Cell(0x0203, 2, 2, 0, number(7));
    sheet += Record(0x000A, {});
    // Laid out as head, bound-sheet record, strings and closing record, then the sheet, matching
    // the offset computed above.
    return head + Record(0x0085, Le32(sheetStart) + Le16(0) + sheetName) + tail + sheet;
}

// The workbook stream in a compound file: header, one FAT sector, one directory sector, then
// the stream, long enough to live in ordinary sectors rather than the mini stream.
QByteArray CompoundFile(QByteArray stream)
{
    // The recorded size is at least 4096 bytes: a 300-byte stream is recorded as 4096 and padded
    // with zeros to 8 sectors of 512.
    const quint32 streamSize = quint32(std::max<qsizetype>(stream.size(), 4096));
    // Rounding up to whole 512-byte sectors with zero padding lets the table below describe the
    // stream as a chain of full sectors.
    stream.resize((streamSize + 511) / 512 * 512, 0);
    const quint32 sectors = quint32(stream.size() / 512);
    QByteArray header = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, 0) + Le16(0x3E)
                        + Le16(3) + Le16(0xFFFE) + Le16(9) + Le16(6) + QByteArray(6, 0) + Le32(0)
                        + Le32(1) + Le32(1) + Le32(0) + Le32(4096) + Le32(0xFFFFFFFE) + Le32(0)
                        + Le32(0xFFFFFFFE) + Le32(0) + Le32(0);
    while (header.size() < 512)
        header += Le32(0xFFFFFFFF);
    // Sector 0 is this table and sector 1 the directory, which ends its own chain at once; the
    // stream's sectors start at 2.
    QByteArray fat = Le32(0xFFFFFFFD) + Le32(0xFFFFFFFE);
    // Each stream sector k links to k + 1 and the last entry closes the chain with the directory's
    // value; with 8 stream sectors the chain runs 2, 3, up to 9.
    for (quint32 i = 1; i < sectors; ++i)
        fat += Le32(2 + i);
    fat += Le32(0xFFFFFFFE);
    while (fat.size() < 512)
        fat += Le32(0xFFFFFFFF);
    // Each entry is 128 bytes: the name padded to 64 bytes, its byte length with a terminating
    // null (18 for Workbook), type, a byte of 1, two 0xFFFFFFFF fields, the child, 36 zero bytes,
    // start sector, size and 4 zero bytes.
    const auto entry = [](const QString& name, int type, quint32 child, quint32 start,
                          quint32 size) {
        QByteArray bytes = Utf16(name);
        bytes.resize(64, 0);
        bytes += Le16(int(name.size() + 1) * 2) + QByteArray(1, char(type)) + QByteArray(1, 1)
                 + Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF) + Le32(child) + QByteArray(36, 0)
                 + Le32(start) + Le32(size) + Le32(0);
        return bytes;
    };
    // The root entry's child is entry 1, the Workbook stream at sector 2 with the recorded size;
    // blank entries then fill the sector to four entries.
    QByteArray directory = entry(u"Root Entry"_s, 5, 1, 0xFFFFFFFE, 0)
                           + entry(u"Workbook"_s, 2, 0xFFFFFFFF, 2, streamSize);
    while (directory.size() < 512)
        directory += entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    // Header, table and directory take the first three 512-byte blocks, so stream sector n starts
    // at byte 512 * (n + 1), sector 2 at byte 1536.
    return header + fat + directory + stream;
}

} // namespace

// The readers behind the spreadsheet import: each file kind gives the same shape of table,
// with the first row as titles and typed cells that keep their columns.
class tst_SheetReaders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void csvEncodings_data();
    void csvEncodings();
    void txtTabSeparated();
    void xlsxCells_data();
    void xlsxCells();
    void dateFormats_data();
    void dateFormats();
    void serialDates_data();
    void serialDates();
    void xlsCells();
    void badFiles_data();
    void badFiles();
    void filterOffersEveryKind();

private:
    QString Write(const QString& name, const QByteArray& bytes);
    QString WriteWorkbook(const QString& name, bool inlineStrings);

    // Every test writes its files here; names differ per test and data row because the directory
    // lasts the whole run, and it is removed with the test object.
    QTemporaryDir m_dir;
};

// qFatal aborts the entire run instead of failing one case, so a write error is never taken for a
// reader failure.
QString tst_SheetReaders::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_SheetReaders::csvEncodings_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QByteArray>("bom");
    // The byte-order mark is prepended raw, outside the encoder, so the reader has to recognise
    // and drop it rather than return it as part of the first title.
    QTest::newRow("utf-8 with bom") << u"UTF-8"_s << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("utf-8") << u"UTF-8"_s << QByteArray();
    // GB18030 without a mark leaves the reader to tell the encoding from the bytes alone.
    QTest::newRow("gb18030") << u"GB18030"_s << QByteArray();
}

void tst_SheetReaders::csvEncodings()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bom);
    // Covers a comma inside quotes, doubled quotes, a line break inside a quoted field, CRLF and
    // bare LF endings, and a row of only empty fields.
    const QString text = u"编号,名称,备注\r\n"
                         "SB001,\"车床,卧式\",\"说\"\"明\"\"\n第二行\"\r\n"
                         ",,\r\n"
                         "SB002,,铣床\n"_s;
    QStringEncoder encoder(encoding.toLatin1().constData());
    QVERIFY(encoder.isValid());
    // The sheet name expected below is the file name without its suffix.
    const QString path = Write(u"设备清单.csv"_s, bom + QByteArray(encoder(text)));

    QString error;
    auto reader = SheetReader::Open(path, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->Sheets(), QStringList{u"设备清单"_s});
    QStringList titles;
    QList<QVariantList> rows;
    QVERIFY2(reader->ReadSheet(0, &titles, &rows, &error), qPrintable(error));
    QCOMPARE(titles, (QStringList{u"编号"_s, u"名称"_s, u"备注"_s}));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], (QVariantList{u"SB001"_s, u"车床,卧式"_s, u"说\"明\"\n第二行"_s}));
    // A row of empty fields is kept as three invalid QVariants, neither dropped nor turned into
    // empty strings.
    QCOMPARE(rows[1], (QVariantList{QVariant(), QVariant(), QVariant()}));
    QCOMPARE(rows[2], (QVariantList{u"SB002"_s, QVariant(), u"铣床"_s}));
}

void tst_SheetReaders::txtTabSeparated()
{
    // In a .txt file tabs split fields, so the comma in 车床,卧式 stays inside the cell.
    const QString path = Write(u"清单.txt"_s, u"编号\t名称\nSB001\t车床,卧式\n"_s.toUtf8());
    QString error;
    auto reader = SheetReader::Open(path, &error);
    QVERIFY2(reader, qPrintable(error));
    QStringList titles;
    QList<QVariantList> rows;
    QVERIFY2(reader->ReadSheet(0, &titles, &rows, &error), qPrintable(error));
    QCOMPARE(titles, (QStringList{u"编号"_s, u"名称"_s}));
    QCOMPARE(rows, (QList<QVariantList>{{u"SB001"_s, u"车床,卧式"_s}}));
}

// Sheet 设备: titles; a row of text, number, boolean, custom date format, built-in date format,
// a number whose format quotes "days" (not a date), with column C empty; an empty row; a row
// with only column F. Sheet 备件: one title.
QString tst_SheetReaders::WriteWorkbook(const QString& name, bool inlineStrings)
{
    // encodeName turns the Unicode path into the local 8-bit form that libxlsxwriter's C path
    // argument takes.
    const QByteArray path = QFile::encodeName(m_dir.filePath(name));
    lxw_workbook_options options{};
    // constant_memory makes libxlsxwriter write strings inline instead of into the shared-string
    // table, and it requires cells in ascending row order, which the writes below keep.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_format* customDate = workbook_add_format(book);
    format_set_num_format(customDate, "yyyy\"年\"m\"月\"d\"日\" hh:mm");
    lxw_format* builtinDate = workbook_add_format(book);
    format_set_num_format_index(builtinDate, 14);
    lxw_format* days = workbook_add_format(book);
    format_set_num_format(days, "0.0 \"days\"");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "设备");
    // Column C, 空, has a title but no value in any row.
    const char* titles[] = {"编号", "数量", "空", "日期", "购入", "在用", "周期"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 0, c, titles[c], nullptr);
    worksheet_write_string(sheet, 1, 0, "SB001", nullptr);
    worksheet_write_number(sheet, 1, 1, 2.5, nullptr);
    lxw_datetime moment{2024, 3, 15, 8, 30, 0};
    worksheet_write_datetime(sheet, 1, 3, &moment, customDate);
    lxw_datetime day{1999, 12, 31, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 4, &day, builtinDate);
    worksheet_write_boolean(sheet, 1, 5, 1, nullptr);
    worksheet_write_number(sheet, 1, 6, 30, days);
    // Row 2 is never written, leaving an empty row between two filled ones.
    worksheet_write_string(sheet, 3, 5, "末列", nullptr);
    lxw_worksheet* second = workbook_add_worksheet(book, "备件");
    worksheet_write_string(second, 0, 0, "备件编号", nullptr);
    if (workbook_close(book) != LXW_NO_ERROR)
        qFatal("cannot write %s", path.constData());
    return QFile::decodeName(path);
}

void tst_SheetReaders::xlsxCells_data()
{
    QTest::addColumn<bool>("inlineStrings");
    QTest::newRow("shared strings") << false;
    QTest::newRow("inline strings") << true;
}

void tst_SheetReaders::xlsxCells()
{
    QFETCH(bool, inlineStrings);
    // arg(inlineStrings) puts 0 or 1 in the name, so the two data rows write separate files.
    const QString path = WriteWorkbook(u"设备%1.xlsx"_s.arg(inlineStrings), inlineStrings);
    QString error;
    auto reader = SheetReader::Open(path, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->Sheets(), (QStringList{u"设备"_s, u"备件"_s}));

    QStringList titles;
    QList<QVariantList> rows;
    QVERIFY2(reader->ReadSheet(0, &titles, &rows, &error), qPrintable(error));
    QCOMPARE(titles, (QStringList{u"编号"_s, u"数量"_s, u"空"_s, u"日期"_s, u"购入"_s, u"在用"_s,
                                  u"周期"_s}));
    QCOMPARE(rows.size(), 3);
    const QVariantList& row = rows[0];
    QCOMPARE(row.size(), 7);
    QCOMPARE(row[0], QVariant(u"SB001"_s));
    QCOMPARE(row[1].typeId(), QMetaType::Double);
    QCOMPARE(row[1].toDouble(), 2.5);
    QVERIFY(!row[2].isValid());
    QCOMPARE(row[3].typeId(), QMetaType::QDateTime);
    QCOMPARE(row[3].toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(8, 30)));
    QCOMPARE(row[4].toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(0, 0)));
    QCOMPARE(row[5].typeId(), QMetaType::Bool);
    QCOMPARE(row[5].toBool(), true);
    QCOMPARE(row[6].typeId(), QMetaType::Double);
    QCOMPARE(row[6].toDouble(), 30.0);
    // The empty row comes back padded to the seven title columns, as does the row with only column
    // F.
    QCOMPARE(rows[1], QVariantList(7));
    QCOMPARE(rows[2], (QVariantList{{}, {}, {}, {}, {}, u"末列"_s, {}}));

    // Reading the second sheet reuses titles and rows; rows ending empty shows ReadSheet replaces
    // their contents rather than appending.
    QVERIFY2(reader->ReadSheet(1, &titles, &rows, &error), qPrintable(error));
    QCOMPARE(titles, QStringList{u"备件编号"_s});
    QVERIFY(rows.isEmpty());
    // Index 2 is past the last sheet and must fail with a message.
    QVERIFY(!reader->ReadSheet(2, &titles, &rows, &error));
    QVERIFY(!error.isEmpty());
}

void tst_SheetReaders::dateFormats_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("date");
    // Built-in ids 0, 2 and 49 are numbers or text while 14, 21, 45 and 31 are dates or times;
    // these rows pass an empty code.
    QTest::newRow("general") << 0 << QString() << false;
    QTest::newRow("two decimals") << 2 << QString() << false;
    QTest::newRow("built-in date") << 14 << QString() << true;
    QTest::newRow("built-in time") << 21 << QString() << true;
    QTest::newRow("built-in mm:ss") << 45 << QString() << true;
    QTest::newRow("built-in chinese date") << 31 << QString() << true;
    QTest::newRow("text") << 49 << QString() << false;
    // From 164 up the code decides: letters inside quotes, after a backslash or inside brackets
    // such as [Red] and [$-804] don't make a date, [h] does, and General is not a date.
    QTest::newRow("custom date") << 164 << u"yyyy-mm-dd"_s << true;
    QTest::newRow("custom time") << 165 << u"[h]:mm"_s << true;
    QTest::newRow("quoted letters") << 166 << u"0.0 \"days\""_s << false;
    QTest::newRow("colour and locale") << 167 << u"[Red][$-804]0.00"_s << false;
    QTest::newRow("escaped letter") << 168 << u"0\\h"_s << false;
    QTest::newRow("custom general") << 169 << u"General"_s << false;
    QTest::newRow("chinese date") << 170 << u"yyyy\"年\"m\"月\"d\"日\""_s << true;
}

void tst_SheetReaders::dateFormats()
{
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(bool, date);
    QCOMPARE(XlsxReader::IsDateFormat(id, code), date);
}

void tst_SheetReaders::serialDates_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QDateTime>("expected");
    const QTime midnight(0, 0);
    QTest::newRow("first day") << 1.0 << false << QDateTime(QDate(1900, 1, 1), midnight);
    QTest::newRow("28 feb 1900") << 59.0 << false << QDateTime(QDate(1900, 2, 28), midnight);
    // Serial 60 is the 29 February 1900 that the 1900 system counts but the calendar lacks; it
    // maps to 28 February, so 59 and 60 give the same day and 61 is 1 March.
    QTest::newRow("29 feb 1900") << 60.0 << false << QDateTime(QDate(1900, 2, 28), midnight);
    QTest::newRow("1 mar 1900") << 61.0 << false << QDateTime(QDate(1900, 3, 1), midnight);
    // The fraction is the time of day: .5 is noon, and 3661/86400 adds 1 hour, 1 minute and 1
    // second.
    QTest::newRow("2023 noon") << 45000.5 << false << QDateTime(QDate(2023, 3, 15), QTime(12, 0));
    QTest::newRow("seconds") << 45000.0 + 3661.0 / 86400 << false
                             << QDateTime(QDate(2023, 3, 15), QTime(1, 1, 1));
    QTest::newRow("1904 zero") << 0.0 << true << QDateTime(QDate(1904, 1, 1), midnight);
    // The 1904 system counts 1904-01-01 as 0, so a day's serial is 1462 below its 1900 serial:
    // 45000 - 1462 = 43538.
    QTest::newRow("1904 later") << 43538.0 << true << QDateTime(QDate(2023, 3, 15), midnight);
}

void tst_SheetReaders::serialDates()
{
    QFETCH(double, serial);
    QFETCH(bool, date1904);
    QFETCH(QDateTime, expected);
    QCOMPARE(XlsxReader::SerialToDateTime(serial, date1904), expected);
}

void tst_SheetReaders::xlsCells()
{
    const QString path = Write(u"设备.xls"_s, CompoundFile(Biff8Workbook()));
    QString error;
    auto reader = SheetReader::Open(path, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->Sheets(), QStringList{u"设备"_s});
    QStringList titles;
    QList<QVariantList> rows;
    QVERIFY2(reader->ReadSheet(0, &titles, &rows, &error), qPrintable(error));
    QCOMPARE(titles, (QStringList{u"编号"_s, u"日期"_s, u"数量"_s}));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][0], QVariant(u"SB001"_s));
    // The cell reads back as a QDateTime at midnight because its xf carries format 14.
    QCOMPARE(rows[0][1], QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0))));
    QCOMPARE(rows[0][2].typeId(), QMetaType::Double);
    QCOMPARE(rows[0][2].toDouble(), 2.5);
    // Leading missing cells stay null and the number stays a double.
    QCOMPARE(rows[1], (QVariantList{{}, {}, 7.0}));
}

void tst_SheetReaders::badFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"无此文件.xlsx"_s << QByteArray() << u"无法打开文件"_s;
    // The suffix picks the reader, so CSV text named .xls or .xlsx is rejected instead of read as
    // CSV.
    QTest::newRow("text as xls") << u"假.xls"_s << QByteArray("a,b\n1,2\n")
                                 << u"不是有效的 Excel 文件"_s;
    QTest::newRow("text as xlsx") << u"假.xlsx"_s << QByteArray("a,b\n1,2\n")
                                  << u"不是有效的 Excel 文件"_s;
    QTest::newRow("other kind") << u"图片.png"_s << QByteArray("x") << u"不支持的文件类型"_s;
}

void tst_SheetReaders::badFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // An empty byte array means no file is written, so the missing case opens a path that does not
    // exist.
    const QString path = bytes.isEmpty() ? m_dir.filePath(name) : Write(name, bytes);
    QString error;
    QVERIFY(!SheetReader::Open(path, &error));
    // Only the start of the message is checked, leaving the reader free to add detail after it.
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

void tst_SheetReaders::filterOffersEveryKind()
{
    const QString first = SheetReader::FileFilter().section(u";;"_s, 0, 0);
    // The trailing space in "*.xls " keeps it from matching as the start of "*.xlsx".
    for (const char* pattern : {"*.xls ", "*.xlsx", "*.csv", "*.txt"})
        QVERIFY2(first.contains(QLatin1StringView(pattern)), pattern);
}

QTEST_GUILESS_MAIN(tst_SheetReaders)
#include "tst_sheetreaders.moc"
