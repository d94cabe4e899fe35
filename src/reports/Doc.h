#pragma once

#include "data/RecordSet.h"

#include <QByteArray>
#include <QString>

class QWidget;

// The files kept in the document library, in the order they were added.
class TDocSet : public TRecordSet {
public:
    TDocSet();

    Field* IdFld;
    Field* TitleFld;
    Field* SourceFld;
    Field* NoteFld;
};

// One document of the library; its content is in memory only while it is added, saved or
// opened.
class TDoc {
public:
    // Larger files are refused rather than read into memory.
    static constexpr qint64 MaxSize = 100LL * 1024 * 1024;

    int Id = -1;
    QString Title;
    QString Source;
    QString Note;

    const QByteArray& Content() const { return m_content; }

    // Reads the file when it is not the current source; raises Exception with the reason when
    // it is too large or cannot be read.
    void LoadFromFile(const QString& path);
    // False, with the document unchanged, when its row is gone.
    bool LoadFromDatabase(int id);
    void Insert();
    // False when the document is no longer stored (deleted at another workstation).
    bool Update();
    void Delete();
    // Raises Exception when the file cannot be written.
    void SaveAs(const QString& path) const;
    // Writes the content under the source's file name in the temporary folder and opens it
    // with the desktop's program for it; false, said to the user, when nothing opened it.
    bool Open() const;

private:
    QByteArray m_content;
};
