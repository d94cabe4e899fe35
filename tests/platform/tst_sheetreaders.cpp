#include "platform/xls/CsvReader.h"
#include "platform/xls/SheetReader.h"
#include "platform/xls/XlsxReader.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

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
    void badFiles_data();
    void badFiles();
    void filterOffersEveryKind();

private:
    QString Write(const QString& name, const QByteArray& bytes);
    QString WriteWorkbook(const QString& name, bool inlineStrings);

    QTemporaryDir m_dir;
};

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
    QTest::newRow("utf-8 with bom") << u"UTF-8"_s << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("utf-8") << u"UTF-8"_s << QByteArray();
    QTest::newRow("gb18030") << u"GB18030"_s << QByteArray();
}

void tst_SheetReaders::csvEncodings()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, bom);
    const QString text = u"编号,名称,备注\r\n"
                         "SB001,\"车床,卧式\",\"说\"\"明\"\"\n第二行\"\r\n"
                         ",,\r\n"
                         "SB002,,铣床\n"_s;
    QStringEncoder encoder(encoding.toLatin1().constData());
    QVERIFY(encoder.isValid());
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
    QCOMPARE(rows[1], (QVariantList{QVariant(), QVariant(), QVariant()}));
    QCOMPARE(rows[2], (QVariantList{u"SB002"_s, QVariant(), u"铣床"_s}));
}

void tst_SheetReaders::txtTabSeparated()
{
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
    const QByteArray path = QFile::encodeName(m_dir.filePath(name));
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_format* customDate = workbook_add_format(book);
    format_set_num_format(customDate, "yyyy\"年\"m\"月\"d\"日\" hh:mm");
    lxw_format* builtinDate = workbook_add_format(book);
    format_set_num_format_index(builtinDate, 14);
    lxw_format* days = workbook_add_format(book);
    format_set_num_format(days, "0.0 \"days\"");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "设备");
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
    QCOMPARE(rows[1], QVariantList(7));
    QCOMPARE(rows[2], (QVariantList{{}, {}, {}, {}, {}, u"末列"_s, {}}));

    QVERIFY2(reader->ReadSheet(1, &titles, &rows, &error), qPrintable(error));
    QCOMPARE(titles, QStringList{u"备件编号"_s});
    QVERIFY(rows.isEmpty());
    QVERIFY(!reader->ReadSheet(2, &titles, &rows, &error));
    QVERIFY(!error.isEmpty());
}

void tst_SheetReaders::dateFormats_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("date");
    QTest::newRow("general") << 0 << QString() << false;
    QTest::newRow("two decimals") << 2 << QString() << false;
    QTest::newRow("built-in date") << 14 << QString() << true;
    QTest::newRow("built-in time") << 21 << QString() << true;
    QTest::newRow("built-in mm:ss") << 45 << QString() << true;
    QTest::newRow("built-in chinese date") << 31 << QString() << true;
    QTest::newRow("text") << 49 << QString() << false;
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
    QTest::newRow("29 feb 1900") << 60.0 << false << QDateTime(QDate(1900, 2, 28), midnight);
    QTest::newRow("1 mar 1900") << 61.0 << false << QDateTime(QDate(1900, 3, 1), midnight);
    QTest::newRow("2023 noon") << 45000.5 << false << QDateTime(QDate(2023, 3, 15), QTime(12, 0));
    QTest::newRow("seconds") << 45000.0 + 3661.0 / 86400 << false
                             << QDateTime(QDate(2023, 3, 15), QTime(1, 1, 1));
    QTest::newRow("1904 zero") << 0.0 << true << QDateTime(QDate(1904, 1, 1), midnight);
    QTest::newRow("1904 later") << 43538.0 << true << QDateTime(QDate(2023, 3, 15), midnight);
}

void tst_SheetReaders::serialDates()
{
    QFETCH(double, serial);
    QFETCH(bool, date1904);
    QFETCH(QDateTime, expected);
    QCOMPARE(XlsxReader::SerialToDateTime(serial, date1904), expected);
}

void tst_SheetReaders::badFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"无此文件.xlsx"_s << QByteArray() << u"无法打开文件"_s;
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
    const QString path = bytes.isEmpty() ? m_dir.filePath(name) : Write(name, bytes);
    QString error;
    QVERIFY(!SheetReader::Open(path, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

void tst_SheetReaders::filterOffersEveryKind()
{
    const QString first = SheetReader::FileFilter().section(u";;"_s, 0, 0);
    for (const char* pattern : {"*.xls ", "*.xlsx", "*.csv", "*.txt"})
        QVERIFY2(first.contains(QLatin1StringView(pattern)), pattern);
}

QTEST_GUILESS_MAIN(tst_SheetReaders)
#include "tst_sheetreaders.moc"
