#pragma once

#include "platform/xls/SheetReader.h"

#include <QByteArray>

// A comma-separated file (a .txt file may be tab-separated) as one sheet named after the file.
// The text may be UTF-8 with or without a byte-order mark, or GB18030/GBK as Chinese spreadsheet
// programs save it; the encoding is told from the bytes. Cells are text.
class CsvReader : public SheetReader {
public:
    static std::unique_ptr<CsvReader> Open(const QString& path, QString* error);
    // The text of the file's bytes, in whichever encoding they are.
    static QString Decode(const QByteArray& bytes);

    QStringList Sheets() const override { return {m_name}; }

protected:
    bool ReadTable(int index, QList<QVariantList>* table, QString* error) override;

private:
    QString m_name;
    QString m_text;
    QChar m_separator = u',';
};
