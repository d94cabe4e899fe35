#pragma once

#include "ui/ADlgFrm.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class TLink;

// "工具属性": a tool link's title, kind (web address, or document or program), address or
// file, and description; OK stores them, inserting a new link.
class TToolEditorFrm : public TADlgFrm {
    Q_OBJECT
public:
    TToolEditorFrm(TLink& link, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return edtTitle1; }
    QRadioButton* WebKind() const { return rbWeb1; }
    QRadioButton* FileKind() const { return rbFile1; }
    QLineEdit* UrlEdit() const { return edtUrl1; }
    QLineEdit* FileEdit() const { return edtFile1; }
    QPushButton* BrowseButton() const { return btnBrowse1; }
    QLineEdit* NoteEdit() const { return edtNote1; }

    void accept() override;

private:
    void KindClick();
    void BrowseClick();
    QStringList Problems() const;

    TLink& m_link;
    QString m_file;
    QLineEdit* edtTitle1;
    QRadioButton* rbWeb1;
    QRadioButton* rbFile1;
    QLineEdit* edtUrl1;
    QLineEdit* edtFile1;
    QPushButton* btnBrowse1;
    QLineEdit* edtNote1;
};
