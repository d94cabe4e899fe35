#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DataSet;

// The rows of a data set written as the system exports them, titles first, every line ending
// with "\r\n": an HTML table, or lines of values between separators. Values are read by row,
// so the data set's cursor does not move.
QString HtmlTableText(const DataSet& data, const QList<int>& fields, const QStringList& titles);
// A value holding the separator, a double quote or a line break is put in double quotes with
// its quotes doubled (RFC 4180), so that it stays one cell.
QString SeparatedText(const DataSet& data, const QList<int>& fields, const QStringList& titles,
                      const QString& separator);
QString SeparatedValue(const QString& value, const QString& separator);
// An Excel workbook (.xlsx) of one sheet: the titles in the first row, then the rows; numbers
// are numbers, everything else stays text as shown. Raises Exception when it cannot be written.
void WriteXlsxTable(const DataSet& data, const QList<int>& fields, const QStringList& titles,
                    const QString& fileName);
// A workbook of one sheet holding the texts row by row, every cell as text.
void WriteXlsxCells(const QList<QStringList>& rows, const QString& fileName);
