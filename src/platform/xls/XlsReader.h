/*
 * Holds the FreeXL handle from Open until destruction, along with the sheet names read once at
 * Open.
 */
#pragma once

#include "platform/xls/SheetReader.h"

// An Excel 97-2003 workbook (.xls), read with FreeXL.
class XlsReader : public SheetReader {
public:
    ~XlsReader() override;

    static std::unique_ptr<XlsReader> Open(const QString& path, QString* error);

    QStringList Sheets() const override { return m_sheets; }

protected:
    bool ReadTable(int index, QList<QVariantList>* table, QString* error) override;

private:
    const void* m_handle = nullptr;
    QStringList m_sheets;
};
