#pragma once

#include "data/RecordSet.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The tool links of the "工具(&T)" menu, in the order they were added.
class TLinkSet : public TRecordSet {
public:
    TLinkSet();

    Field* IdFld;
    Field* TitleFld;
    Field* FileFld;
    Field* ParametersFld;
    Field* NoteFld;
};

// How links reach the desktop; tests put their own in place, an empty part restores the
// desktop's.
struct TLinkRunner {
    std::function<bool(const QUrl& url)> OpenUrl;
    std::function<bool(const QString& program, const QStringList& arguments)> Start;
};
TLinkRunner SetLinkRunner(TLinkRunner runner);

// One tool link: a web address, or a document or program started with its parameters.
class TLink {
public:
    // The file of a web link, whose parameters are its address.
    static const QString WebFile;

    int Id = -1;
    int GroupId = 0;
    QString Title;
    QString File;
    QString Parameters;
    QString Note;

    bool IsWebLink() const { return File == WebFile; }
    // False, with the link unchanged, when its row is gone.
    bool Load(int id);
    void Insert();
    // False when the link is no longer stored (deleted at another workstation).
    bool Update();
    void Delete();
    // A web link opens its address in the default browser, a document its program, and a
    // program starts with its parameters split as a shell would; false, said to the user,
    // when nothing started.
    bool Run() const;

private:
    TDBParameters Params() const;
};
